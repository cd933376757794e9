#pragma once
// Index files: each one keeps keys (texts of at most 24 bytes) with an entry number and an
// extra value, in the order of the key without regard to case (Windows-1252 upper case),
// then ascending extra, then entry number. Each file is one SQLite database.
//
// An open index is named by a small handle. Each handle keeps its own position, which
// survives adds and deletes through any handle. The changes made between an open and its
// close are one transaction: a crash before the close leaves the file as it was.
// Several handles may name the same file; they share one connection, and the close of any
// of them commits what has been changed so far.
#include <cstdint>
#include <string>

// Results of the index functions.
constexpr int32_t NDX_OK = 0;
constexpr int32_t NDX_FAILED = -1;        // I/O or database failure, or not an index file
constexpr int32_t NDX_BAD_HANDLE = -2;    // no index is open under that handle
constexpr int32_t NDX_NO_FILE = -3;       // OpenNDX mode 0: the file does not exist
constexpr int32_t NDX_END = -4;           // past either end; no such key
constexpr int32_t NDX_BAD_ARGUMENT = -5;  // an open mode other than 0 or 2, a negative extra

constexpr int16_t NDX_MODE_OPEN = 0;
constexpr int16_t NDX_MODE_CREATE = 2;
constexpr size_t kMaxKeyLen = 24;         // longer keys are cut to this many bytes

// Closes every open index (committing its changes) and frees all handles. Once at start.
int32_t InitIndexes();

// mode 0 opens an existing index, mode 2 creates it anew (an existing file is emptied; a
// file that is no index is replaced). The path is resolved without regard to case.
// On success handle gets a number from 1 up; on failure it gets -1.
int32_t OpenNDX(int16_t& handle, const std::string& path, int16_t mode);

// Commits the handle's changes and frees the handle.
int32_t CloseNDX(int16_t handle);

// Adds key (cut to 24 bytes) with its entry number and extra (0 or more).
int32_t AddKey(int16_t handle, const std::string& key, int32_t entryNo, int32_t extra);

// Removes every key of exactly that text (cut to 24 bytes) carrying that entry number.
// NDX_END when there was none.
int32_t DeleteKey(int16_t handle, const std::string& key, int32_t entryNo);

// Positioning. A new handle stands before the first key. GetFirst goes to the first key,
// GetNext/GetPrev move one key; at either end they give NDX_END and keep the position.
// GetKey goes to the first key not less than key (case ignored); NDX_END when there is
// none, and the position is then after the last key. entryNo gets the entry number of the
// key reached, 0 when none is reached.
int32_t GetFirst(int16_t handle, int32_t& entryNo);
int32_t GetNext(int16_t handle, int32_t& entryNo);
int32_t GetPrev(int16_t handle, int32_t& entryNo);
int32_t GetKey(int16_t handle, const std::string& key, int32_t& entryNo);

// Our own addition: the text of the key at the handle's position (NDX_END when the handle
// stands on none, key then empty).
int32_t GetCurrentKey(int16_t handle, std::string& key);

// Number of handles that may be open at once.
constexpr int kMaxIndexHandles = 128;
