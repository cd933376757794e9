/*
 * Moves the 30 macros between gMacros and the catalog's .MCR file as one block of 2100 bytes, with
 * macro i at offset i x 70. Both directions use the catalog that is open at the time of the call,
 * and file errors are reported here rather than passed on to the caller.
 */
#include "store/macros.h"

#include "platform/vbfile.h"
#include "store/catalog.h"
#include "store/catalog_bytes.h"

namespace {

std::string MacroFilePath() { return storefile::FilePath(gCatalogDir, gCurCatalog + ".MCR"); }

} // namespace

void LoadMacros() {
    try {
        storefile::ScopedFile mcr(MacroFilePath(), vb::ModeBinary);
        if (!mcr) return;
        // Records missing from a short file read as blanks: those macros come back empty.
        const auto block =
            storefile::ByteBlock::Read(mcr.number(), 0, kMacroCount * kMacroRecordBytes);
        mcr.Close();
        // Reached only once the read has succeeded, so a read that throws leaves gMacros as it
        // was.
        for (int i = 0; i < kMacroCount; ++i) {
            gMacros[i] = storefile::TrimTrailingBlanks(block.Text(i * kMacroRecordBytes, kMacroTextBytes));
        }
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
    }
}

void SaveMacros() {
    storefile::ByteBlock block(kMacroCount * kMacroRecordBytes);
    for (int i = 0; i < kMacroCount; ++i) {
        block.PutText(i * kMacroRecordBytes, gMacros[i], kMacroTextBytes);
        // For macro 1 the text starts at 70 and this value at 138.
        block.PutInt16(i * kMacroRecordBytes + kMacroTextBytes, 2);
    }
    try {
        storefile::ScopedFile mcr(MacroFilePath(), vb::ModeBinary);
        if (!mcr) return;
        block.Write(mcr.number(), 0);
        mcr.Close();
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
    }
}

void resetMacroState() { gMacros = {}; }
