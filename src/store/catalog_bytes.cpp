/*
 * Carries fixed-layout records between disk and memory. A ByteBlock is either read at a file
 * offset and decoded field by field, or filled through the Put methods and written whole. Field
 * access outside the block throws std::out_of_range, while failed reads and writes leave as
 * vb::FileError, which a caller can pass to ReportFileFailure.
 */
#include "store/catalog_bytes.h"

#include "companion/mbf.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/vbfile.h"
#include "store/fileopen.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace storefile {

// The constructor counts every byte as valid, which suits a block about to be filled, so the count
// is reset here to make Text return blanks.
ByteBlock ByteBlock::PastEnd(size_t size) {
    ByteBlock block(size);
    block.valid_ = 0;
    return block;
}

ByteBlock ByteBlock::Read(int16_t fileNo, int64_t offset, size_t size) {
    ByteBlock block(size);
    block.valid_ = size == 0 ? 0 : vb::GetBytes(fileNo, offset, block.bytes_.data(), size);
    return block;
}

void ByteBlock::Write(int16_t fileNo, int64_t offset) const {
    if (!bytes_.empty()) vb::PutBytes(fileNo, offset, bytes_.data(), bytes_.size());
}

// Bytes 34 12 give 0x1234; FF FF give 65535, which the cast turns into -1.
int16_t ByteBlock::Int16(size_t offset) const {
    return static_cast<int16_t>(bytes_.at(offset) | (bytes_.at(offset + 1) << 8));
}

// The unused at() checks the last of the four bytes, because the pointer handed to FromMbfBytes
// carries no range check.
float ByteBlock::Mbf(size_t offset) const {
    (void)bytes_.at(offset + 3);
    return FromMbfBytes(bytes_.data() + offset);
}

std::string ByteBlock::Text(size_t offset, size_t width) const {
    std::string text = Raw(offset, width);
    // With valid_ at 10, Text(8, 4) keeps bytes 8 and 9 and blanks the last two.
    for (size_t i = 0; i < width; ++i) {
        if (offset + i >= valid_) text[i] = ' ';
    }
    return text;
}

std::string ByteBlock::Raw(size_t offset, size_t width) const {
    if (offset + width > bytes_.size()) throw std::out_of_range("text outside the block");
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + offset, width);
}

void ByteBlock::PutInt16(size_t offset, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    bytes_.at(offset) = static_cast<unsigned char>(bits & 0xFF);
    bytes_.at(offset + 1) = static_cast<unsigned char>(bits >> 8);
}

void ByteBlock::PutMbf(size_t offset, float value) {
    const std::array<uint8_t, 4> mbf = ToMbfBytes(value);
    for (size_t i = 0; i < mbf.size(); ++i) bytes_.at(offset + i) = mbf[i];
}

void ByteBlock::PutText(size_t offset, const std::string& text, size_t width, char fill) {
    for (size_t i = 0; i < width; ++i) {
        bytes_.at(offset + i) = static_cast<unsigned char>(i < text.size() ? text[i] : fill);
    }
}

ScopedFile::ScopedFile(const std::string& path, int16_t mode, int16_t recLen)
    : fileNo_(OpenFileChecked(path, mode, recLen, false)) {}

ScopedFile::~ScopedFile() {
    if (fileNo_ == 0) return;
    try {
        vb::Close(fileNo_);
    } catch (const vb::FileError&) {
        // Already on an error path (the operation threw) or closed twice: nothing to add.
    }
}

void ScopedFile::Close() {
    const int16_t fileNo = fileNo_;
    // Cleared before closing, so that if vb::Close throws, the destructor does not close the same
    // number again.
    fileNo_ = 0;
    if (fileNo != 0) vb::Close(fileNo);
}

std::string FilePath(const std::string& dir, const std::string& fileName) {
    return ResolvePath(JoinPath(dir, fileName));
}

int64_t FileLength(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved(ResolvePath(path));
    if (!std::filesystem::is_regular_file(resolved, error)) return -1;
    // The file can vanish after the check above, so the size query reports its own error.
    const auto size = std::filesystem::file_size(resolved, error);
    if (error) return -1;
    return static_cast<int64_t>(size);
}

void ReportFileFailure(const vb::FileError& error) {
    if (ShowFileError(error.number()) != 3) return;
    // Numbers the "File Error" box has no text for would otherwise pass unnoticed.
    MsgBox("File error " + std::to_string(error.number()) + ": " + error.what(),
           MB_ICONEXCLAMATION, "File Error");
}

std::string TrimTrailingBlanks(std::string text) {
    const size_t end = text.find_last_not_of(' ');
    // A text of blanks only, or an empty one, finds no end and becomes empty.
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

int64_t WholeNumber(float value) {
    // 2^40 slots of the largest record length stay far inside a 64-bit file offset.
    constexpr float kLargest = 1099511627776.0f;
    // Negative values within the limit pass through, so callers must still reject results below 1.
    // 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(value) || std::fabs(value) > kLargest) return -1;
    return static_cast<int64_t>(std::nearbyint(value));
}

} // namespace storefile
