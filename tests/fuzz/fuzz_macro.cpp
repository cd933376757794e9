// XbEvalMacro on an arbitrary compiled expression against a small in-memory table: no
// crash, no hang, no read outside a buffer. The length word is set to the input's length
// (unless the third byte is "X") so that the fuzzer reaches the stages beyond it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "xbase/xb_config.h"
#include "xbase/xb_macro.h"
#include "xbase/xb_platform.h"

namespace {

void defineTable() {
    xbPlatform.now = [] { return XbDateTime{1999, 12, 31, 23, 59, 58}; };
    xbPlatform.dateNames = XbEnglishDateNames;
    XbInit();
    const int16_t layout[][2] = {{2, 8}, {10, 5}, {15, 6}};
    for (int k = 1; k <= 3; ++k) {
        FieldTable(k, 1).Type = 'C';
        FieldTable(k, 1).Pos = layout[k - 1][0];
        FieldTable(k, 1).Length = layout[k - 1][1];
    }
    DbfTable[1].FieldCount = 3;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (defineTable(), true);
    (void)ready;
    std::string macro(reinterpret_cast<const char*>(data), size);
    if (macro.size() >= 3 && macro[2] != 'X' && macro.size() <= 32767) {
        macro[0] = static_cast<char>(macro.size() & 0xFF);
        macro[1] = static_cast<char>(macro.size() >> 8);
    }
    static const std::string record = " 19621105Smith 12.50";
    int16_t code = -1;
    std::string result = "before";
    XbEvalMacro(code, macro, 42, record, result);
    if (code != 0 && result != "before")
        std::abort();
    return 0;
}
