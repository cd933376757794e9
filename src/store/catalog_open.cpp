// Opening a catalog: its definition is read into the open catalog's state and its first
// entry tells whether the data file is one this program can read.
#include "store/catalog.h"

#include "platform/vbfile.h"
#include "store/catalog_bytes.h"
#include "store/fileopen.h"
#include "store/frmWrongCatalog.h"

namespace {

// A file that exists and holds at least one byte.
bool HasContent(const std::string& path) {
    return FileExists(path) && storefile::FileLength(path) > 0;
}

} // namespace

int16_t OpenCatalog(const std::string& dir, const std::string& name) {
    const std::string datPath = storefile::FilePath(dir, name + ".DAT");
    const std::string setPath = storefile::FilePath(dir, name + ".SET");
    if (!HasContent(datPath) || !HasContent(setPath)) return 0;

    // A definition file that cannot be read (held by another program, no permission)
    // would leave the previous catalog's fields or header over this catalog's entries,
    // and the next save would write the slots in the wrong layout.
    if (!LoadCatalogDefinition(dir, name, gFieldDef, gCatHeader)) return 0;
    if (gCatHeader.Count < 0) return 0;

    const int16_t fileNo = OpenFileChecked(datPath, vb::ModeBinary);
    if (fileNo == 0) return 0;
    if (gCatHeader.Count == 0) return fileNo;

    // Entry 1 starts at RecLen; a slot shorter than the header (a damaged or truncated
    // header) would make entry 1 overlap it, so such a file is not readable either.
    Entry first;
    if (gCatHeader.RecLen >= kHeaderBytes && ReadEntry(first, gCatHeader, 1, fileNo) != 0 &&
        (first.Status == ENTRY_ACTIVE || first.Status == ENTRY_DELETED)) {
        return fileNo;
    }

    SetBlankDefinition(gFieldDef, gCatHeader);
    try {
        vb::Close(fileNo);
    } catch (const vb::FileError&) {
        // Nothing was written to the file; a failed close loses nothing.
    }
    frmWrongCatalog warning;
    warning.exec();
    return 0;
}
