#pragma once
// Key-field indexes: one index file per key field of a catalog (NAMEXXnn.WDX in the
// catalog directory), kept by the companion library. This module names the files, cuts
// the keys, wraps the library's calls with the program's return conventions and
// messages, keeps every key index of a catalog in step with its entries, and builds the
// indexes that the multi-level sort chains together.
#include "store/catalog.h"

#include <array>
#include <cstdint>
#include <string>

// Open modes of an index file.
constexpr int16_t NDX_OPEN = 0;
constexpr int16_t NDX_CREATE = 2;
// Longest key an index holds.
constexpr int KEY_MAX_LEN = 24;

// One open key-field index.
struct IndexSlot {
    int16_t FieldNo = 0;
    int16_t Handle = -1;  // -1 when the open failed
};

// Slot lists are numbered from 1 (element 0 unused); 21 key fields at most.
using IndexSlots = std::array<IndexSlot, kFieldCount + 1>;

// Number of slots that the last OpenKeyIndexes or CreateKeyIndexes filled.
inline int16_t gKeyFieldCount = 0;

// ---- Keys -------------------------------------------------------------------------

// The key kept up to date by saving, deleting and re-indexing: the first 24 characters
// of the field text without trailing blanks.
std::string EntryKey(const std::string& fieldText);
// The key of the sort's builds: the same 24 characters with their trailing blanks.
std::string SortKey(const std::string& fieldText);

// ---- Layer over the companion library --------------------------------------------

// Opens (mode NDX_OPEN) or creates (NDX_CREATE) the index at path into handle. A missing
// file is created. Returns true when the index is open; otherwise shows the
// "ERROR OPENING INDEX FILE" box, sets handle to -1 and returns false. text and keyLength
// are accepted as the callers pass them and not used.
bool IndexOpen(const std::string& path, int16_t& handle, const std::string& text,
               int16_t keyLength, int16_t mode);
// Closes the index; "Error Closing Index File" when the library reports a failure.
void IndexClose(int16_t handle);
// Adds key with its entry number and extra (negative extras go in as 0);
// "Error adding Key to Index" on failure.
void IndexAddKey(int16_t handle, const std::string& key, int32_t entryNo, int32_t extra);
// Removes the (key without trailing blanks, entry number) pair; failures are ignored.
void IndexDeleteKey(int16_t handle, const std::string& key, int32_t entryNo);
// Entry number of the first key; -1 after "Error Getting Key" when there is none (an
// empty index) or the library fails.
float IndexFirst(int16_t handle);
// Entry number of the next (previous) key; 0 past the end (before the start).
float IndexNext(int16_t handle);
float IndexPrev(int16_t handle);
// Entry number of the first key not less than key (trailing blanks removed), 0 when there
// is none; the index is positioned there for IndexNext and IndexPrev.
float IndexFind(int16_t handle, const std::string& key);

// ---- Operations of the catalog store ----------------------------------------------

// NAME cut or padded with "X" to 6 characters, the field as two digits, ".WDX":
// COINS field 3 -> COINSX03.WDX, STAMPCOL field 12 -> STAMPC12.WDX.
std::string IndexFileName(int16_t fieldNo, const std::string& catalogName);

// Handle of that field's index in gCatalogDir, opened (NDX_OPEN) or created anew
// (NDX_CREATE), or -1.
int16_t OpenFieldIndex(int16_t fieldNo, const CatHeader& header, const std::string& catalogName,
                       int16_t mode);

// Opens the index of every key field of gFieldDef into slots 1 to gKeyFieldCount. A failed
// open leaves -1 in its slot.
void OpenKeyIndexes(IndexSlots& indexSlots);
// Closes the indexes of slots 1 to gKeyFieldCount.
void CloseKeyIndexes(IndexSlots& indexSlots);
// Creates an empty index for every key field of defs. True when there is at least one key
// field and every index was created; on a failed creation the indexes already created are
// closed, gKeyFieldCount becomes 0 and the result is false.
bool CreateKeyIndexes(IndexSlots& indexSlots, const FieldDefs& defs, const CatHeader& header);

// Adds (removes) the entry's key in every open index of slots 1 to gKeyFieldCount.
void AddEntryKeys(const IndexSlots& indexSlots, const Entry& entry, float entryNo);
void DeleteEntryKeys(const IndexSlots& indexSlots, const Entry& entry, float entryNo);

// Builds one field's index afresh from entries 1 to Count (extra = entry number), under
// the progress window with Cancel allowed. Returns true when every entry went in; a
// cancelled build deletes the index file, says so and returns false.
bool BuildFieldIndex(int16_t fieldNo, const CatHeader& header, const FieldDefs& defs,
                     int16_t datFile, const std::string& catalogName);
// Builds field A's index afresh in the order of field B's index (extra = running number)
// over the open catalog. Returns true when Count keys went in; otherwise deletes A's
// index, says so and returns false.
bool BuildIndexFromIndex(int16_t fieldA, int16_t fieldB);

// Deletes the index file of every key field of the open catalog.
void DeleteKeyIndexFiles();
// Deletes that index file from gCatalogDir; a missing file is no error, any other failure
// is reported in a "File Error" box.
void DeleteIndexFile(int16_t fieldNo, const std::string& catalogName);

// Clears the state above (used by tests).
void resetKeyIndexState();
