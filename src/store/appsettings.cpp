// FENNIMOR.SET: bytes 42 to 85 of the file hold the program-wide settings.
#include "store/appsettings.h"

#include "platform/paths.h"
#include "platform/vbfile.h"
#include "store/catalog_bytes.h"
#include "store/fileopen.h"
#include "store/settings.h"

namespace {

using storefile::ByteBlock;
using storefile::ScopedFile;

constexpr size_t kBlockBytes = kAppSettingsEnd - kAppSettingsOffset;  // 44
constexpr size_t kSharedValueAt = kSharedTextLen;
constexpr size_t kSecurityCodeAt = kSharedTextLen + 2;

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
    try {
        ScopedFile file(path, vb::ModeBinary);
        if (!file) return;
        if (vb::LOF(file.number()) < kAppSettingsEnd) {
            gAppSettings = AppSettings{};
            return;
        }
        const ByteBlock block = ByteBlock::Read(file.number(), kAppSettingsOffset, kBlockBytes);
        file.Close();
        if (!block.HasBytes(0, kBlockBytes)) return;
        AppSettings read;
        read.SharedText = block.Raw(0, kSharedTextLen);
        read.SharedValue = block.Int16(kSharedValueAt);
        read.SecurityCode = block.Int16(kSecurityCodeAt);
        gAppSettings = read;
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
    }
}

bool SaveAppSettings() {
    ByteBlock block(kBlockBytes);
    block.PutText(0, gAppSettings.SharedText, kSharedTextLen);
    block.PutInt16(kSharedValueAt, gAppSettings.SharedValue);
    block.PutInt16(kSecurityCodeAt, gAppSettings.SecurityCode);
    try {
        ScopedFile file(AppSettingsPath(), vb::ModeBinary);
        if (!file) return false;
        block.Write(file.number(), kAppSettingsOffset);
        file.Close();
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
        return false;
    }
    return true;
}
