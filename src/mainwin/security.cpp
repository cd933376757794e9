/*
 * Compares the stored code with two thresholds: after a wrong entry, 500 gives ReadOnly and 100
 * gives Denied, while 712 gives Full unasked.
 */
#include "mainwin/security.h"

bool NeedsSecurityPrompt(int16_t stored) { return stored < kSecurityPromptThreshold; }

Access DecideAccess(int16_t stored, int16_t entered, bool cancelled) {
    if (!NeedsSecurityPrompt(stored)) return Access::Full;
    const int16_t code = cancelled ? kSecurityCancelled : entered;
    if (!cancelled && code == stored) return Access::Full;
    return stored < kSecurityLockThreshold ? Access::Denied : Access::ReadOnly;
}
