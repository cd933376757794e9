/*
 * Registers the pictures on the first call; later calls do nothing.
 */
#include "mainwin/resources.h"

#include <QtGlobal>

void InitPymResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(pym);
        return true;
    }();
    (void)registered;
}
