// Catalog definition (field definitions of NAME.SET and the header of NAME.DAT), the
// header writer and the small helpers of the open catalog.
#include "store/catalog.h"

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/vbfile.h"
#include "store/catalog_bytes.h"

#include <algorithm>

namespace {

using storefile::ByteBlock;
using storefile::ScopedFile;

constexpr int kDefsBytes = kFieldCount * kFieldDefBytes;  // 336
constexpr int64_t kSetTagOffset = 1072;

// Header layout (first 54 bytes of slot 0).
constexpr size_t kCountAt = 0;
constexpr size_t kLengthsAt = 4;
constexpr size_t kRecLenAt = 46;
constexpr size_t kTagAt = 48;
constexpr size_t kTagBytes = 6;

ByteBlock EncodeHeader(const CatHeader& header) {
    ByteBlock block(kHeaderBytes);
    block.PutMbf(kCountAt, header.Count);
    for (int i = 0; i < kFieldCount; ++i) block.PutInt16(kLengthsAt + 2 * i, header.Length[i]);
    block.PutInt16(kRecLenAt, header.RecLen);
    block.PutText(kTagAt, header.Tag, kTagBytes, '\0');
    return block;
}

// A header cut short by the end of the file reads the missing numbers as 0 and the
// missing Tag bytes as NUL (what a written header holds there).
CatHeader DecodeHeader(const ByteBlock& block) {
    CatHeader header;
    header.Count = block.Mbf(kCountAt);
    for (int i = 0; i < kFieldCount; ++i) header.Length[i] = block.Int16(kLengthsAt + 2 * i);
    header.RecLen = block.Int16(kRecLenAt);
    header.Tag = block.Raw(kTagAt, kTagBytes);
    return header;
}

// Definitions past the end of a short NAME.SET read as blank names and plain fields, so
// that writing them back stores valid option codes.
FieldDefs DecodeFieldDefs(const ByteBlock& block) {
    FieldDefs defs;
    for (int i = 0; i < kFieldCount; ++i) {
        const size_t at = static_cast<size_t>(i) * kFieldDefBytes;
        defs[i].Name = OemToAnsi(block.Text(at, kFieldNameLen));
        defs[i].Option = block.HasBytes(at + kFieldNameLen, 2) ? block.Int16(at + kFieldNameLen)
                                                               : FIELD_PLAIN;
    }
    return defs;
}

} // namespace

bool IsKeyOption(int16_t option) { return option == FIELD_KEY || option == FIELD_KEYSUM; }
bool IsSumOption(int16_t option) { return option == FIELD_SUM || option == FIELD_KEYSUM; }

int SumOfLengths(const CatHeader& header) {
    int sum = 0;
    for (int16_t length : header.Length) sum += std::max<int>(length, 0);
    return sum;
}

int16_t ComputeRecLen(const CatHeader& header) {
    return static_cast<int16_t>(std::max(kEntryFixedBytes + 1 + SumOfLengths(header), kHeaderBytes));
}

void SetBlankDefinition(FieldDefs& defs, CatHeader& header) {
    header.Count = 0;
    header.RecLen = 0;
    header.Length.fill(0);
    for (int i = 0; i < kFieldCount; ++i) {
        std::string name = "Line " + std::to_string(i + 1);
        name.resize(kFieldNameLen, ' ');
        defs[i].Name = name;
        defs[i].Option = FIELD_PLAIN;
    }
}

void ReadCatalogDefinition(const std::string& dir, const std::string& name, FieldDefs& defs,
                           CatHeader& header) {
    LoadCatalogDefinition(dir, name, defs, header);
}

bool LoadCatalogDefinition(const std::string& dir, const std::string& name, FieldDefs& defs,
                           CatHeader& header) {
    try {
        {
            ScopedFile set(storefile::FilePath(dir, name + ".SET"), vb::ModeBinary);
            if (!set) return false;
            FieldDefs read = DecodeFieldDefs(ByteBlock::Read(set.number(), 0, kDefsBytes));
            set.Close();
            defs = read;
        }
        ScopedFile dat(storefile::FilePath(dir, name + ".DAT"), vb::ModeBinary);
        if (!dat) return false;
        CatHeader read = DecodeHeader(ByteBlock::Read(dat.number(), 0, kHeaderBytes));
        dat.Close();
        header = read;
        return true;
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
        return false;
    }
}

// Nothing is ever written to slot 0 after the header or to NAME.SET offsets 412 to 621 and
// 736 to 1071; in a new file the file system fills those gaps with NUL bytes.
void WriteCatalogDefinition(const std::string& basePath, const FieldDefs& defs,
                            CatHeader& header) {
    try {
        {
            ScopedFile set(ResolvePath(basePath + ".SET"), vb::ModeBinary);
            if (!set) return;
            ByteBlock block(kDefsBytes);
            for (int i = 0; i < kFieldCount; ++i) {
                const size_t at = static_cast<size_t>(i) * kFieldDefBytes;
                std::string name = defs[i].Name;
                name.resize(kFieldNameLen, ' ');
                block.PutText(at, AnsiToOem(name), kFieldNameLen);
                block.PutInt16(at + kFieldNameLen, defs[i].Option);
            }
            block.Write(set.number(), 0);
            // A tagged 16-bit zero closes the definitions; it is never read back.
            ByteBlock tag(4);
            tag.PutInt16(0, 2);
            tag.Write(set.number(), kSetTagOffset);
            set.Close();
        }
        ScopedFile dat(ResolvePath(basePath + ".DAT"), vb::ModeBinary);
        if (!dat) return;
        header.Tag = std::string(kTagBytes, '\0');
        WriteCatHeader(dat.number(), header);
        dat.Close();
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
    }
}

void InitCatalogDefinition(const std::string& name, FieldDefs& defs, CatHeader& header) {
    SetBlankDefinition(defs, header);
    CatSettings defaults;  // the member defaults are those of a new catalog
    WriteCatSettings(name, defaults);
}

void WriteCatHeader(int16_t fileNo, const CatHeader& header) {
    try {
        EncodeHeader(header).Write(fileNo, 0);
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
    }
}

void CloseCatalogFile(int16_t fileNo) {
    WriteCatHeader(fileNo, gCatHeader);
    try {
        vb::Close(fileNo);
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
    }
}

void InitCatExtensions() { gCatExt = {"", ".DAT", ".SET", ".MCR", ".MEM"}; }

void resetCatalogState() {
    if (gDatFile != 0 && vb::IsOpen(gDatFile)) {
        try {
            vb::Close(gDatFile);
        } catch (const vb::FileError&) {
            // A reset must not fail: the file is gone from the table all the same.
        }
    }
    gCurCatalog.clear();
    gCatalogDir.clear();
    gDatFile = 0;
    gCatHeader = CatHeader{};
    gFieldDef = FieldDefs{};
    gCatSettings = CatSettings{};
    gEntry = Entry{};
    gEntryNo = 0;
    gReportName.clear();
    gCaseSensitive = false;
    gNewHeader = CatHeader{};
    gNewFieldDef = FieldDefs{};
    gCatExt = {};
}
