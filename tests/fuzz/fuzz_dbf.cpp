// Arbitrary bytes as a table file: the first byte picks the open mode, the rest is the
// file. Opening, the queries, reading every record, one append and closing must end in
// error codes, never in a crash or a read outside a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "xbase/xbase.h"

namespace {

// One table file in a private directory, removed when the fuzzer ends.
std::string gDir;

const std::string& tablePath() {
    static const std::string path = [] {
        // Upper case already, so that the engine's upper-cased name exists as written
        // and opening needs no directory scan.
        gDir = "/tmp/FUZZDBF" + std::to_string(getpid());
        if (mkdir(gDir.c_str(), 0700) != 0)
            std::abort();
        std::atexit([] {
            std::remove((gDir + "/T.DBF").c_str());
            rmdir(gDir.c_str());
        });
        return gDir + "/T.DBF";
    }();
    return path;
}

bool writeTable(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(tablePath().c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void exercise(int16_t handle) {
    int16_t err = 0, level = 0, memo = 0, fields = 0, recLen = 0;
    int32_t count = 0;
    std::string date;
    DbfInfo(handle, err, level, memo, count, fields, recLen, date);
    for (int16_t k = 0; k <= fields + 1 && k < 300; ++k) {
        int16_t fieldNo = k, len = 0, dec = 0;
        std::string name = k == 0 ? "A" : "", type;
        DbfFieldInfo(handle, err, fieldNo, name, type, len, dec);
    }
    std::string record;
    for (int i = 0; i < 64; ++i) {
        int32_t recNo = 0;
        DbfGetRecord(handle, err, recNo, record);
        if (err != 0)
            break;
    }
    int32_t back = -1;
    DbfGetRecord(handle, err, back, record);
    std::vector<std::string> values = {"*", "VALUE", "3/5/2026", "12"};
    int16_t n = 0;
    int32_t recNo = 0;
    DbfAppendValues(handle, err, n, values, recNo);
    recNo = 1;
    DbfPutRecord(handle, err, recNo, record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = [] {
        xbPlatform.now = [] { return XbDateTime{2026, 3, 5, 10, 20, 30}; };
        xbPlatform.pause = [](int) {};
        xbPlatform.shortDatePattern = [] { return std::string("M/d/yy"); };
        xbPlatform.dateNames = XbEnglishDateNames;
        XbInit();
        return true;
    }();
    (void)initialised;
    if (size < 1)
        return 0;
    static constexpr int16_t kModes[] = {XB_OPEN + XB_KEEP_HEADER, XB_OPEN, XB_OPEN + XB_SHARED, XB_OPEN_HEADER,
                                         XB_OPEN_HEADER + XB_SHARED, XB_OPEN + XB_EXCLUSIVE + XB_KEEP_HEADER};
    const int16_t mode = kModes[data[0] % (sizeof kModes / sizeof kModes[0])];
    if (!writeTable(data + 1, size - 1))
        return 0;
    int16_t handle = 0, err = 0, level = 3;
    std::string name = tablePath();
    DbfOpen(handle, err, name, level, mode);
    if (err == 0) {
        exercise(handle);
        DbfClose(handle, err, static_cast<int16_t>(data[0] & 2));
        if (err != 0)
            std::abort(); // a table that opened must close
    }
    return 0;
}
