// XbEvalNumeric, XbIsNumber and the number conversions on arbitrary text: no crash, no
// read outside the text, and every value that comes back is finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "xbase/xb_numeric.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int16_t code = -1;
    const double value = XbEvalNumeric(text, code);
    if (code == 0 && !std::isfinite(value))
        std::abort();
    if (code == 0 && std::fabs(value) < 1e307 && !XbIsNumber(XbNumText(std::fabs(value))) && value != 0)
        std::abort();
    XbIsNumber(text);
    const std::optional<double> read = XbTryNumValue(text);
    if (read && !std::isfinite(*read))
        std::abort();
    return 0;
}
