#pragma once
// Acting on modal dialogs from a test: schedule the action before the call that opens the
// dialog (that call blocks in the dialog's exec() until the action closes it).
#include <functional>

class QWidget;

// Runs action on the next modal widget that becomes active (one other than the modal
// widget active now, so a dialog opened by a dialog is found). Fails the running test
// when none appears within timeoutMs, and then stops waiting.
void OnNextModal(std::function<void(QWidget* dialog)> action, int timeoutMs = 5000);
