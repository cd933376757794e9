#pragma once
// The engine's configuration, its slot and field tables, initialisation and the hooks of
// the lock-conflict protocol. The state is global to the program, as the engine is.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "xbase/dbf_layout.h"
#include "xbase/xb_file.h"

// Configuration values and their defaults.
inline constexpr int16_t kXbDefaultMaxDbfs = 10;
inline constexpr int16_t kXbDefaultMaxDbts = 10;
inline constexpr int16_t kXbDefaultMaxNdxs = 10;
inline constexpr int16_t kXbDefaultMaxBufs = 120;
inline constexpr int16_t kXbDefaultMaxFlds = 256;
inline constexpr int16_t kXbMostFlds = 256;
inline constexpr int16_t kXbDefaultVbFiles = 40;
inline constexpr int kXbNodeBufSize = 1024;

inline int16_t xbMaxDbfs = kXbDefaultMaxDbfs;
inline int16_t xbMaxDbts = kXbDefaultMaxDbts;
inline int16_t xbMaxNdxs = kXbDefaultMaxNdxs;
inline int16_t xbMaxBufs = kXbDefaultMaxBufs;
inline int16_t xbMaxFlds = kXbDefaultMaxFlds;
inline int16_t xbVbFiles = kXbDefaultVbFiles;
inline int16_t xbAnsiChars = 0;
inline std::string xbDateFormat = "A7";
inline int16_t xbDayFirst = 0;
inline int16_t xbInitialized = 0;

// One field of an open table: FieldTable(k, h), k from 1.
struct FieldSlot {
    char Type = 0;
    std::array<char, 10> Name{}; // NUL-padded
    int16_t Length = 0;
    int16_t Decimals = 0;
    int16_t Pos = 0; // 1-based position in the record text; the deletion flag is 1
};

// One table slot: the header members, then the slot's own state. File is the open
// descriptor behind FileNo (FileNo -1 and File closed when the slot is free).
struct DbfSlot : DbfHeader {
    int16_t HeaderCached = 0;
    int16_t Mode = 0;
    std::string FileName;
    int16_t Level = 0;
    int16_t FileNo = -1;
    int16_t FieldCount = 0;
    int32_t CurRec = 0;
    int16_t Shared = 0;
    int16_t Dirty = 0;
    XbFile File;
};

// Field rows 0..xbMaxFlds for handles 0..xbMaxDbfs, addressed as FieldTable(k, h).
class XbFieldTable {
public:
    void create(int fields, int handles);
    void clear() { rows_.clear(); fields_ = 0; handles_ = 0; }
    FieldSlot& operator()(int k, int h) { return rows_[index(k, h)]; }
    const FieldSlot& operator()(int k, int h) const { return rows_[index(k, h)]; }
    int fieldBound() const { return fields_ - 1; }
    int handleBound() const { return handles_ - 1; }

private:
    size_t index(int k, int h) const;
    std::vector<FieldSlot> rows_;
    int fields_ = 0;
    int handles_ = 0;
};

// Memo-file and index slots: capacity only; nothing opens them.
struct XbReservedSlot {
    int16_t FileNo = -1;
};

inline std::vector<DbfSlot> DbfTable;            // 0..xbMaxDbfs, slot 0 unused
inline XbFieldTable FieldTable;
inline std::vector<XbReservedSlot> DbtTable;     // 0..xbMaxDbts
inline std::vector<XbReservedSlot> NdxTable;     // 0..xbMaxNdxs
inline std::vector<XbReservedSlot> NdxFileTable; // 0..xbMaxNdxs
inline std::vector<std::array<uint8_t, kXbNodeBufSize>> NodeBuf; // 0..xbMaxBufs
inline std::vector<int16_t> NodeBufLink; // links -1..xbMaxBufs, stored from index 0 = -1

// Initialises the engine once: sizes the tables, gets the file handles, reads the
// user's date order. Fatal shortages show an "Internal Error" box and end the program.
void XbInit();

// Sets one configuration value by key (any case); unknown keys change nothing.
// errCode is never written.
void XbConfig(const std::string& key, int16_t& errCode, const std::string& value);

// Asked after error 70: counts the try in tries; sets errCode 0 to try the step again,
// leaves 70 to give up (after kXbLockRetries tries, kXbLockPauseMs apart).
inline constexpr int16_t kXbLockRetries = 10;
inline constexpr int kXbLockPauseMs = 100;
void XbLockRetryHook(int16_t& tries, int16_t& errCode);

// Record locks of a shared table around an append; this system locks nothing here.
void DbfLockRecordHook(int16_t handle, int16_t& errCode, int32_t recNo, int32_t count);
void DbfUnlockRecordHook(int16_t handle, int16_t& errCode, int32_t recNo, int32_t count);

// Closes every open table without writing and puts configuration, tables and the
// platform services and date names back to their state at program start. For tests.
void resetXbState();
