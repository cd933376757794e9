#pragma once
// FENNIMOR.SET in the program directory: the program-wide settings with the security
// code. Only bytes 42 to 85 are used (text of 40 bytes, two 16-bit values, little-endian);
// bytes 0 to 41 are never read or written.
#include <cstdint>
#include <string>

constexpr int kAppSettingsOffset = 42;
constexpr int kSharedTextLen = 40;
constexpr int kAppSettingsEnd = kAppSettingsOffset + kSharedTextLen + 2 + 2;  // 86

// The code that asks for no security prompt (full access).
constexpr int16_t kSecurityNoPrompt = 712;
// In memory only: the session has read-only access.
constexpr int16_t kSecurityReadOnly = -1;

struct AppSettings {
    std::string SharedText = std::string(kSharedTextLen, ' ');  // kept as read, 40 bytes
    int16_t SharedValue = 0;
    int16_t SecurityCode = kSecurityNoPrompt;
};

inline AppSettings gAppSettings;

// The path of FENNIMOR.SET (in gAppDir).
std::string AppSettingsPath();

// Reads FENNIMOR.SET into gAppSettings. A missing file, or one shorter than 86 bytes,
// gives the defaults above (full access, no prompt) and is neither created nor changed.
// When the file exists but cannot be opened or read, gAppSettings stays as it was.
void LoadAppSettings();
// Writes gAppSettings at bytes 42 to 85 (the file is created when missing). Returns false,
// after the file-error box where the error is one that is reported, when nothing or not
// all was written.
bool SaveAppSettings();
