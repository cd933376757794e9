#pragma once
// Opening, creating, describing and closing DBF tables. A table is addressed by its
// handle, the index of its slot in DbfTable; every operation reports through errCode
// (0 = done, else the first failure's code) and shows nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Field list of DbfCreate: row 0 column 0 the number of fields; for field k from 1,
// column 1 decimals, 2 length (decimal texts), 3 type (first letter), 4 name.
// Its upper bound (size() - 1) above 128 makes the table level 4.
using XbFieldList = std::vector<std::array<std::string, 6>>;

// The file name as the engine keeps it: upper case; when it holds no ".", blanks
// trimmed and ".DBF" appended.
std::string XbNormaliseFileName(const std::string& fileName);

// Opens or creates a table in the first free slot. fileName comes back normalised;
// level in: wanted level for the create actions (3 or 4), out: the table's level.
void DbfOpen(int16_t& handle, int16_t& errCode, std::string& fileName, int16_t& level, int16_t mode);

// Creates a table with the fields of fieldList (mode: a create action with flags).
// On failure no slot stays taken.
void DbfCreate(std::string& fileName, int16_t& handle, const XbFieldList& fieldList, int16_t mode,
               int16_t& errCode);

// Validates one field definition and stores it. fieldNo in: the number, 0 for the field
// of this name or a new one at the end; out: the number used.
void DbfDefineField(int16_t handle, int16_t& errCode, int16_t& fieldNo, const std::string& name,
                    const std::string& type, int16_t length, int16_t decimals);

// Writes the descriptors and terminator (and the header unless it is kept in memory)
// of a table whose fields have been defined; RecCount becomes 0.
void DbfWriteHeader(int16_t handle, int16_t& errCode);

// Writes a changed header (flag below 2), closes the file and frees the slot.
void DbfClose(int16_t handle, int16_t& errCode, int16_t flag);

// The table's facts; lastUpdate is "mm-dd-19" + the year byte ("03-05-1926").
void DbfInfo(int16_t handle, int16_t& errCode, int16_t& level, int16_t& hasMemo, int32_t& recCount,
             int16_t& fieldCount, int16_t& recLen, std::string& lastUpdate);

// One field's description by number (fieldNo from 1) or by a part of its name (fieldNo 0).
void DbfFieldInfo(int16_t handle, int16_t& errCode, int16_t& fieldNo, std::string& name, std::string& type,
                  int16_t& length, int16_t& decimals);
