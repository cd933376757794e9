#pragma once
// Reading and writing the records of an open table. A record text is exactly RecLen
// bytes: the deletion flag (blank or "*"), then the fields at their positions.
#include <cstdint>
#include <string>
#include <vector>

// Reads a record. recNo in: a number from 1, 0 the next after CurRec, -1 the one before;
// out: the number read.
void DbfGetRecord(int16_t handle, int16_t& errCode, int32_t& recNo, std::string& record);

// Writes a record. recNo in: 0 appends, 1..RecCount overwrites; out: the number written.
void DbfPutRecord(int16_t handle, int16_t& errCode, int32_t& recNo, const std::string& record);

// Builds a record from values (element k for field k, element 0 the deletion flag in and
// the built record out; date values come back as YYYYMMDD) and writes it through
// DbfPutRecord. count in/out: fields to fill, below 1 for all values.
void DbfAppendValues(int16_t handle, int16_t& errCode, int16_t& count, std::vector<std::string>& values,
                     int32_t& recNo);

// The first two bytes of text as a little-endian signed 16-bit number (blank-padded).
int16_t XbCvi(const std::string& text);

// Reads a date as the user writes it (day and month in the order of xbDayFirst; a
// four-digit first part is the year). Returns false when the text is not a date.
bool XbReadUserDate(const std::string& text, int& year, int& month, int& day);
