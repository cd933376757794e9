#pragma once
// Catalog files: NAME.DAT (header slot and one fixed-length slot per entry) and NAME.SET
// (field definitions and per-catalog settings), the records that hold them in memory and
// the state of the open catalog that every window shares.
#include <array>
#include <cstdint>
#include <string>

constexpr int kFieldCount = 21;          // fields 0 to 20; field 20 holds wave and picture names
constexpr int kFieldNameLen = 14;
constexpr int kMaxFieldLen = 64;
constexpr int kHeaderBytes = 54;
constexpr int kSetFileBytes = 1076;
constexpr int kFieldDefBytes = 16;      // one field definition in NAME.SET
constexpr int kEntryFixedBytes = 16;    // Status and the three links/memo number of a slot

constexpr float ENTRY_ACTIVE = 5;
constexpr float ENTRY_DELETED = 9;

constexpr int16_t FIELD_PLAIN = 2;
constexpr int16_t FIELD_KEY = 3;
constexpr int16_t FIELD_SUM = 4;
constexpr int16_t FIELD_KEYSUM = 5;

struct CatHeader {
    float Count = 0;
    std::array<int16_t, kFieldCount> Length{};
    int16_t RecLen = 0;
    std::string Tag = std::string(6, '\0');
};

struct FieldDef {
    std::string Name = std::string(kFieldNameLen, ' ');  // ANSI in memory, padded with blanks
    int16_t Option = FIELD_PLAIN;
};

struct Entry {
    float Status = 0;
    std::array<std::string, kFieldCount> Fields{};
    float NextLink = 0;
    float PrevLink = 0;
    float MemoNo = 0;
    std::string Pad;
};

struct CatSettings {
    std::string ReportName;
    int16_t ListingKind = 0;
    int16_t DashedLine = 0;
    int16_t ColumnHeadings = 0;
    int16_t PageLength = 60;
    float IsSorted = 0;
    float FirstSorted = 0;
    float LastSorted = 0;
    int16_t TopMargin = 0;
    int16_t QVColumnWidth = 20;
    int16_t LockTopMode = 0;
    int16_t QVMaxLines = 2000;
    int16_t IgnoreCase = 1;
    int16_t Spare1 = 1;
    int16_t Spare2 = 1;
    int16_t PageNumbers = 1;
};

using FieldDefs = std::array<FieldDef, kFieldCount>;

// The open catalog.
inline std::string gCurCatalog;            // name, empty when none is open
inline std::string gCatalogDir;            // its directory, no trailing separator
inline int16_t gDatFile = 0;               // file number of its open NAME.DAT, 0 when none
inline CatHeader gCatHeader;
inline FieldDefs gFieldDef;
inline CatSettings gCatSettings;
inline Entry gEntry;                       // the entry on screen
inline float gEntryNo = 0;                 // its number (Count + 1 for a new entry)
inline std::string gReportName;            // active report format, empty when none
inline bool gCaseSensitive = false;        // global search and replace respect case
// Working copies that catalog setup edits.
inline CatHeader gNewHeader;
inline FieldDefs gNewFieldDef;
// The catalog's file extensions, numbered 1 to 4 (index 0 unused).
inline std::array<std::string, 5> gCatExt;

bool IsKeyOption(int16_t option);
bool IsSumOption(int16_t option);

// Sum of the 21 field lengths and the slot length they give (at least 54).
int SumOfLengths(const CatHeader& header);
int16_t ComputeRecLen(const CatHeader& header);

// The definition of a catalog with no fields: Count 0, RecLen 0, every length 0, every
// field plain and named "Line 1" to "Line 21" (padded to 14). The header's Tag is kept.
void SetBlankDefinition(FieldDefs& defs, CatHeader& header);

// The 21 definitions of dir/NAME.SET (names from code page 437 to 1252) and the header of
// dir/NAME.DAT. A file that cannot be opened leaves its record as it was; definitions past
// the end of a short NAME.SET read as blank names of plain fields, a short header as 0s.
void ReadCatalogDefinition(const std::string& dir, const std::string& name, FieldDefs& defs,
                           CatHeader& header);
// ReadCatalogDefinition that tells whether both files were opened and read; false when
// either could not be (what was read before the failure has replaced its record).
bool LoadCatalogDefinition(const std::string& dir, const std::string& name, FieldDefs& defs,
                           CatHeader& header);
// Writes the definitions (names to code page 437 on the way, the caller's stay as they are)
// and 02 00 00 00 at offset 1072 of basePath.SET, then header (Tag set to six NULs) at the
// start of basePath.DAT. Neither file is emptied: bytes not written keep their content.
void WriteCatalogDefinition(const std::string& basePath, const FieldDefs& defs,
                            CatHeader& header);
// A new catalog's definition (SetBlankDefinition) and its default settings written to
// gCatalogDir/NAME.SET.
void InitCatalogDefinition(const std::string& name, FieldDefs& defs, CatHeader& header);
// The 54-byte header at offset 0 of an open data file (Count stored as MBF).
void WriteCatHeader(int16_t fileNo, const CatHeader& header);
// WriteCatHeader with gCatHeader, then closes the file.
void CloseCatalogFile(int16_t fileNo);
// Reads entry entryNo (slot at entryNo x header.RecLen). Returns -1 when read; 0 after the
// "Bad RecNum" box for a number below 1, or after a read error (the record unchanged).
// Fields of length 0 keep what the record held; a slot past the end reads blank.
int16_t ReadEntry(Entry& entry, const CatHeader& header, float entryNo, int16_t fileNo);
// Writes the entry into its slot, each used field cut or padded to exactly its length;
// sets entry.Pad. A number below 1 shows "Bad RecNum" and writes nothing. Returns true
// when the slot was written (a failed write has been reported to the user).
bool WriteEntry(Entry& entry, const CatHeader& header, float entryNo, int16_t fileNo);
// Reads the settings of gCatalogDir/NAME.SET (clamping PageLength, QVColumnWidth and
// QVMaxLines) and sets gReportName and gCaseSensitive from them.
void ReadCatSettings(const std::string& name, CatSettings& settings);
// Writes the settings (IgnoreCase and ReportName first taken from gCaseSensitive and
// gReportName) into offsets 336 to 411 and 622 to 735 of gCatalogDir/NAME.SET.
void WriteCatSettings(const std::string& name, CatSettings& settings);
// Reads the definition of dir/NAME into gFieldDef and gCatHeader and opens NAME.DAT
// byte-addressed. Returns its file number, or 0 when either file is missing or empty or
// cannot be read, the count is negative, the open fails or the first entry shows the file
// is not a catalog of this program (then the definition is blanked and frmWrongCatalog
// shown).
int16_t OpenCatalog(const std::string& dir, const std::string& name);
// gCatExt[1..4] = ".DAT", ".SET", ".MCR", ".MEM".
void InitCatExtensions();

// Clears every global above (used by tests).
void resetCatalogState();
