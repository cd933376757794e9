#include "store/memo.h"

#include "platform/vbfile.h"
#include "store/catalog.h"
#include "store/catalog_bytes.h"

std::string ReadMemo() {
    if (!(gEntry.MemoNo >= 1)) return std::string();
    const int64_t record = storefile::WholeNumber(gEntry.MemoNo);
    try {
        storefile::ScopedFile mem(storefile::FilePath(gCatalogDir, gCurCatalog + ".MEM"),
                                  vb::ModeRandom, kMemoBytes);
        if (!mem) return std::string();
        // A record past the end of the file (or the missing part of one) reads as blanks,
        // so a memo number beyond the file gives an empty memo.
        storefile::ByteBlock block = storefile::ByteBlock::PastEnd(kMemoBytes);
        if (record >= 1) block = storefile::ByteBlock::Read(mem.number(), (record - 1) * kMemoBytes,
                                                            kMemoBytes);
        mem.Close();
        return storefile::TrimTrailingBlanks(block.Text(0, kMemoBytes));
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
        return std::string();
    }
}
