#pragma once
// The rebuild of a catalog's data file for a new record layout (Change Format).
#include "store/catalog.h"

#include <functional>
#include <string>

// The temporary catalog a rebuild writes in the catalog's directory.
inline const std::string kRebuildCatalog = "TMP$$$";

// Each entry under the new lengths: for each field in use, the old text cut or padded with
// blanks to the new length (empty when the field was not in use before); status, links
// and memo number as they were.
Entry ReshapeEntry(const Entry& old, const CatHeader& oldHeader, const CatHeader& newHeader);

// Rebuilds dir/NAME (its data file closed) under the new definition. TMP$$$.SET (a copy of
// NAME.SET with the new field records) and TMP$$$.DAT (the new header and entries 1 to
// oldHeader.Count reshaped) are written and flushed completely first; only then do they
// replace NAME.DAT and NAME.SET by renaming, so the catalog is at every moment either its
// old self or its new one (a failed replacement of NAME.SET puts the old NAME.DAT back
// from its second name TMP$$$.OLD). beforeEntry, when given, is asked before each entry and stops
// the rebuild by returning false. Returns true when the catalog has the new layout; on
// any failure the temporary files are removed, the catalog is left as it was and false
// is returned (after a message).
bool RebuildCatalog(const std::string& dir, const std::string& name, const CatHeader& oldHeader,
                    const FieldDefs& newDefs, CatHeader& newHeader,
                    const std::function<bool(float entryNo)>& beforeEntry = {});
