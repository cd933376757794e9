#pragma once
// The start-up decision on the stored security code.
#include <cstdint>

// A stored code of this value or more asks for no code; below the lock threshold a wrong
// or cancelled code ends the program.
constexpr int16_t kSecurityPromptThreshold = 712;
constexpr int16_t kSecurityLockThreshold = 268;
// What a cancelled prompt counts as.
constexpr int16_t kSecurityCancelled = 9999;

enum class Access { Full, ReadOnly, Denied };

// True when the stored code calls for the prompt.
bool NeedsSecurityPrompt(int16_t stored);
// The access a session gets after the prompt (entered is ignored when cancelled).
Access DecideAccess(int16_t stored, int16_t entered, bool cancelled);
