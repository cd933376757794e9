/*
 * Keeps report layouts in .FMT files under gAppDir: one fixed-size record per item, then one more
 * for the options. LoadReportFormat and SaveReportFormat move the file as a single block, and
 * DecodeItem and EncodeItem use the same byte offsets, so a change to one needs the matching
 * change in the other. ClampLayoutWidths separately fits a layout to the open catalog's field
 * lengths.
 */
#include "store/reportformat.h"

#include "platform/vbfile.h"
#include "store/catalog.h"
#include "store/catalog_bytes.h"
#include "store/settings.h"

namespace {

using storefile::ByteBlock;

std::string FormatPath(const std::string& name) {
    return storefile::FilePath(gAppDir, name + ".FMT");
}

// Reads 12 bytes starting at the given offset: two raw, four 16-bit numbers, two raw. The raw
// pairs are kept so that saving a loaded item can write them back.
ReportItem DecodeItem(const ByteBlock& block, size_t at) {
    ReportItem item;
    item.Reserved1 = block.Raw(at, 2);
    item.Width = block.Int16(at + 2);
    item.Line = block.Int16(at + 4);
    item.Column = block.Int16(at + 6);
    item.LinesPerEntry = block.Int16(at + 8);
    item.Reserved2 = block.Raw(at + 10, 2);
    return item;
}

void EncodeItem(ByteBlock& block, size_t at, const ReportItem& item) {
    block.PutText(at, item.Reserved1, 2, '\0');
    block.PutInt16(at + 2, item.Width);
    block.PutInt16(at + 4, item.Line);
    block.PutInt16(at + 6, item.Column);
    block.PutInt16(at + 8, item.LinesPerEntry);
    block.PutText(at + 10, item.Reserved2, 2, '\0');
}

} // namespace

bool LoadReportFormat(const std::string& name, ReportLayout& items, ReportItem& options) {
    const std::string path = FormatPath(name);
    // A short file lacks records; rather than invent them the format counts as invalid.
    if (storefile::FileLength(path) < kReportFileBytes) return false;
    try {
        storefile::ScopedFile fmt(path, vb::ModeRandom, kReportRecordBytes);
        if (!fmt) return false;
        const ByteBlock block = ByteBlock::Read(fmt.number(), 0, kReportFileBytes);
        fmt.Close();
        if (!block.HasBytes(0, kReportFileBytes)) return false;  // shrank since it was measured
        for (int i = 0; i < kReportItemCount; ++i) {
            items[i] = DecodeItem(block, static_cast<size_t>(i) * kReportRecordBytes);
            // The rejected item and those before it are already stored in items by now; options is
            // set only when all items pass.
            if (items[i].LinesPerEntry < 1 || items[i].LinesPerEntry > kMaxLinesPerEntry) {
                return false;
            }
        }
        options = DecodeItem(block, static_cast<size_t>(kReportItemCount) * kReportRecordBytes);
        return true;
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
        return false;
    }
}

void SaveReportFormat(const std::string& name, ReportLayout& items, const ReportItem& options) {
    try {
        storefile::ScopedFile fmt(FormatPath(name), vb::ModeRandom, kReportRecordBytes);
        if (!fmt) return;
        ByteBlock block(kReportFileBytes);
        for (int i = 0; i < kReportItemCount; ++i) {
            // The whole layout takes item 0's value, which also changes the caller's items; a
            // later load checks it in each record.
            items[i].LinesPerEntry = items[0].LinesPerEntry;
            EncodeItem(block, static_cast<size_t>(i) * kReportRecordBytes, items[i]);
        }
        EncodeItem(block, static_cast<size_t>(kReportItemCount) * kReportRecordBytes, options);
        block.Write(fmt.number(), 0);
        fmt.Close();
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
    }
}

// With a field length of 20, a width of 35 becomes 20 and a width of 12 stays; a length of 0 or
// less gives width 0.
void ClampLayoutWidths(ReportLayout& items) {
    for (int i = 0; i < kFieldCount; ++i) {
        const int16_t length = gCatHeader.Length[i];
        if (length <= 0) items[i].Width = 0;
        else if (length < items[i].Width) items[i].Width = length;
    }
}

void resetReportFormatState() {
    gActiveLayout = {};
    gActiveLayoutOpts = {};
    gEditLayout = {};
    gEditLayoutOpts = {};
}
