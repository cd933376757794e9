// FENNIMOR.SET: bytes 42 to 85 of the file hold the program-wide settings.
#include "store/appsettings.h"

#include "platform/paths.h"
#include "platform/vbfile.h"
#include "store/fileopen.h"
#include "store/settings.h"

#include <array>

namespace {

// Closes the file number on every way out.
class FileNumber {
public:
    explicit FileNumber(int16_t number) : number_(number) {}
    ~FileNumber() {
        if (number_ > 0 && vb::IsOpen(number_)) {
            try {
                vb::Close(number_);
            } catch (const vb::FileError&) {
                // A failed close of a read leaves nothing to report; Save closes itself.
            }
        }
    }
    FileNumber(const FileNumber&) = delete;
    FileNumber& operator=(const FileNumber&) = delete;
    int16_t get() const { return number_; }

private:
    int16_t number_;
};

using Block = std::array<unsigned char, kAppSettingsEnd - kAppSettingsOffset>;

int16_t ReadInt16(const unsigned char* bytes) {
    return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

void WriteInt16(unsigned char* bytes, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    bytes[0] = static_cast<unsigned char>(bits & 0xFF);
    bytes[1] = static_cast<unsigned char>(bits >> 8);
}

} // namespace

std::string AppSettingsPath() { return JoinPath(gAppDir, "FENNIMOR.SET"); }

void LoadAppSettings() {
    const std::string path = AppSettingsPath();
    // Missing or too short: a fresh installation, which starts with full access and
    // no prompt. The file is not created here, so that nothing half-made is left behind;
    // SaveAppSettings creates it.
    if (!FileExists(path)) {
        gAppSettings = AppSettings{};
        return;
    }
    FileNumber file(OpenFileChecked(path, vb::ModeBinary));
    if (file.get() == 0) return;
    try {
        if (vb::LOF(file.get()) < kAppSettingsEnd) {
            gAppSettings = AppSettings{};
            return;
        }
        Block block{};
        if (vb::GetBytes(file.get(), kAppSettingsOffset, block.data(), block.size()) !=
            block.size()) {
            return;
        }
        AppSettings read;
        read.SharedText.assign(reinterpret_cast<const char*>(block.data()), kSharedTextLen);
        read.SharedValue = ReadInt16(block.data() + kSharedTextLen);
        read.SecurityCode = ReadInt16(block.data() + kSharedTextLen + 2);
        gAppSettings = read;
    } catch (const vb::FileError& error) {
        ShowFileError(error.number());
    }
}

bool SaveAppSettings() {
    FileNumber file(OpenFileChecked(AppSettingsPath(), vb::ModeBinary));
    if (file.get() == 0) return false;
    Block block{};
    std::string text = gAppSettings.SharedText;
    text.resize(kSharedTextLen, ' ');
    std::copy(text.begin(), text.end(), block.begin());
    WriteInt16(block.data() + kSharedTextLen, gAppSettings.SharedValue);
    WriteInt16(block.data() + kSharedTextLen + 2, gAppSettings.SecurityCode);
    try {
        vb::PutBytes(file.get(), kAppSettingsOffset, block.data(), block.size());
        vb::Close(file.get());
    } catch (const vb::FileError& error) {
        ShowFileError(error.number());
        return false;
    }
    return true;
}
