/*
 * Keeps an open table's header in step between its file and its slot in the global DbfTable, with
 * the text and number clean-up the engine needs around that. A caller turns a handle into a slot
 * first and then works on that slot. Nonzero codes from the file layer are passed back unchanged.
 */
#include "xbase/xb_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "xbase/xb_errors.h"
#include "xbase/xb_platform.h"

std::string XbUpper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string XbTrim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // A non-blank was found above, so the search from the end cannot fail either.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int16_t XbLeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // Clamping comes before the cast because converting an out-of-range double to int16_t is
    // undefined. "-12.5kg" gives -12, "99999" gives 32767.
    const double v = std::nearbyint(std::strtod(text.substr(start, i - start).c_str(), nullptr));
    return static_cast<int16_t>(
        std::clamp(v, double{std::numeric_limits<int16_t>::min()}, double{std::numeric_limits<int16_t>::max()}));
}

DbfSlot* XbOpenSlot(int16_t handle, int16_t& errCode) {
    if (handle <= 0 || handle > xbVbFiles || handle > xbMaxDbfs || static_cast<size_t>(handle) >= DbfTable.size()) {
        errCode = XbErr::InvalidHandle;
        return nullptr;
    }
    // Slot 0 is never handed out, since handles start at 1.
    DbfSlot& slot = DbfTable[static_cast<size_t>(handle)];
    if (slot.FileNo == -1) {
        errCode = XbErr::InvalidMode;
        return nullptr;
    }
    return &slot;
}

int16_t XbReadHeader(DbfSlot& slot) {
    // The zero fill is what makes a short file decode as zeros; got is not consulted.
    DbfHeaderBytes bytes{};
    size_t got = 0;
    if (const int16_t err = slot.File.readAt(0, bytes.data(), bytes.size(), got))
        return err;
    slot.header() = DbfHeader::decode(bytes);
    return XbErr::None;
}

int16_t XbWriteHeaderBytes(DbfSlot& slot) {
    const DbfHeaderBytes bytes = slot.header().encode();
    return slot.File.writeAt(0, bytes.data(), bytes.size());
}

void XbStampToday(DbfSlot& slot) {
    const XbDateTime now = xbPlatform.now ? xbPlatform.now() : XbDateTime{};
    // Adding 100 keeps a negative year within 0..99: 2024 gives 24, -1 gives 99.
    slot.UpdateDate = {static_cast<uint8_t>(((now.year % 100) + 100) % 100), static_cast<uint8_t>(now.month),
                       static_cast<uint8_t>(now.day)};
}
