#pragma once
// Pending window events and the mouse pointer.

// Lets pending window events run once.
void DoEvents();

// The mouse pointer as a state: hourglass on or off (not a stack).
void SetHourglassPointer(bool on);
bool IsHourglassPointer();
