// The per-catalog settings in NAME.SET: offsets 336 to 411 and 622 to 735, with NUL runs
// between the values. Offsets 412 to 621 are never written here.
#include "store/catalog.h"

#include "platform/vbfile.h"
#include "store/catalog_bytes.h"

namespace {

using storefile::ByteBlock;
using storefile::ScopedFile;

constexpr int64_t kFirstAt = 336;   // first byte of the settings
constexpr int64_t kLowEnd = 412;    // end of the first written run
constexpr int64_t kHighAt = 622;    // start of the second written run
constexpr int64_t kLastEnd = 736;   // end of the settings

// File offsets of the values.
constexpr int64_t kReportName = 336, kListingKind = 350, kColumnHeadings = 352,
                  kDashedLine = 366, kPageLength = 382, kIsSorted = 400, kLastSorted = 404,
                  kFirstSorted = 408, kTopMargin = 622, kQVColumnWidth = 638,
                  kLockTopMode = 654, kQVMaxLines = 670, kIgnoreCase = 686, kSpare1 = 702,
                  kSpare2 = 718, kPageNumbers = 734;

constexpr size_t At(int64_t fileOffset) { return static_cast<size_t>(fileOffset - kFirstAt); }

// Reads values from a block holding file offsets 336 to 735. A value that lies past the
// end of a short NAME.SET keeps the setting of a new catalog (the record's default), so
// that a damaged file gives usable settings rather than zero page lengths and line limits.
class SettingsReader {
public:
    explicit SettingsReader(const ByteBlock& block) : block_(block) {}
    void Int16(int64_t offset, int16_t& value) const {
        if (block_.HasBytes(At(offset), 2)) value = block_.Int16(At(offset));
    }
    void Mbf(int64_t offset, float& value) const {
        if (block_.HasBytes(At(offset), 4)) value = block_.Mbf(At(offset));
    }
    void Text(int64_t offset, size_t width, std::string& value) const {
        if (block_.HasBytes(At(offset), width)) value = block_.Text(At(offset), width);
    }

private:
    const ByteBlock& block_;
};

CatSettings DecodeSettings(const ByteBlock& block) {
    const SettingsReader in(block);
    CatSettings s;
    in.Text(kReportName, kFieldNameLen, s.ReportName);
    in.Int16(kListingKind, s.ListingKind);
    in.Int16(kColumnHeadings, s.ColumnHeadings);
    in.Int16(kDashedLine, s.DashedLine);
    in.Int16(kPageLength, s.PageLength);
    in.Mbf(kIsSorted, s.IsSorted);
    in.Mbf(kLastSorted, s.LastSorted);
    in.Mbf(kFirstSorted, s.FirstSorted);
    in.Int16(kTopMargin, s.TopMargin);
    in.Int16(kQVColumnWidth, s.QVColumnWidth);
    in.Int16(kLockTopMode, s.LockTopMode);
    in.Int16(kQVMaxLines, s.QVMaxLines);
    in.Int16(kIgnoreCase, s.IgnoreCase);
    in.Int16(kSpare1, s.Spare1);
    in.Int16(kSpare2, s.Spare2);
    in.Int16(kPageNumbers, s.PageNumbers);
    return s;
}

// The whole 336..735 range with its NUL runs; only the two written runs are stored.
ByteBlock EncodeSettings(const CatSettings& s) {
    ByteBlock block(kLastEnd - kFirstAt);
    block.PutText(At(kReportName), s.ReportName, kFieldNameLen);
    block.PutInt16(At(kListingKind), s.ListingKind);
    block.PutInt16(At(kColumnHeadings), s.ColumnHeadings);
    block.PutInt16(At(kDashedLine), s.DashedLine);
    block.PutInt16(At(kPageLength), s.PageLength);
    block.PutMbf(At(kIsSorted), s.IsSorted);
    block.PutMbf(At(kLastSorted), s.LastSorted);
    block.PutMbf(At(kFirstSorted), s.FirstSorted);
    block.PutInt16(At(kTopMargin), s.TopMargin);
    block.PutInt16(At(kQVColumnWidth), s.QVColumnWidth);
    block.PutInt16(At(kLockTopMode), s.LockTopMode);
    block.PutInt16(At(kQVMaxLines), s.QVMaxLines);
    block.PutInt16(At(kIgnoreCase), s.IgnoreCase);
    block.PutInt16(At(kSpare1), s.Spare1);
    block.PutInt16(At(kSpare2), s.Spare2);
    block.PutInt16(At(kPageNumbers), s.PageNumbers);
    return block;
}

ByteBlock Slice(const ByteBlock& block, int64_t from, int64_t to) {
    ByteBlock part(static_cast<size_t>(to - from));
    part.PutText(0, block.Raw(At(from), part.size()), part.size(), '\0');
    return part;
}

} // namespace

void ReadCatSettings(const std::string& name, CatSettings& settings) {
    CatSettings read;
    try {
        ScopedFile set(storefile::FilePath(gCatalogDir, name + ".SET"), vb::ModeBinary);
        if (!set) return;
        read = DecodeSettings(ByteBlock::Read(set.number(), kFirstAt, kLastEnd - kFirstAt));
        set.Close();
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
        return;
    }
    if (read.PageLength < 4 || read.PageLength > 500) read.PageLength = 60;
    if (read.QVMaxLines > 2000) read.QVMaxLines = 2000;
    if (read.QVColumnWidth > 64) read.QVColumnWidth = 64;
    if (read.QVColumnWidth < 3) read.QVColumnWidth = 3;
    settings = read;
    gReportName = settings.ListingKind == 2 ? storefile::TrimTrailingBlanks(settings.ReportName)
                                            : std::string();
    gCaseSensitive = settings.IgnoreCase == 0;
}

void WriteCatSettings(const std::string& name, CatSettings& settings) {
    try {
        ScopedFile set(storefile::FilePath(gCatalogDir, name + ".SET"), vb::ModeBinary);
        if (!set) return;
        settings.IgnoreCase = gCaseSensitive ? 0 : 1;
        settings.ReportName = gReportName;
        settings.ReportName.resize(kFieldNameLen, ' ');
        const ByteBlock block = EncodeSettings(settings);
        Slice(block, kFirstAt, kLowEnd).Write(set.number(), kFirstAt);
        Slice(block, kHighAt, kLastEnd).Write(set.number(), kHighAt);
        set.Close();
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
    }
}
