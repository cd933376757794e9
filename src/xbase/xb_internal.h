#pragma once
// Helpers shared by the engine's own sources; not part of its interface.
#include <cstdint>
#include <string>

#include "xbase/xb_config.h"

// ASCII upper case; other bytes unchanged (names may hold UTF-8 path bytes).
std::string XbUpper(const std::string& text);
// Without leading and trailing blanks.
std::string XbTrim(const std::string& text);
// The leading decimal number of a text, to the nearest whole number (halves to even),
// 0 when the text does not begin with one; held to the 16-bit range.
int16_t XbLeadingNumber(const std::string& text);

// The open slot of handle, or nullptr with errCode 104 (handle outside 1..xbVbFiles or
// naming no slot) or 105 (slot free).
DbfSlot* XbOpenSlot(int16_t handle, int16_t& errCode);

// Re-reads the 32-byte header of the slot's file into its header members. A file cut
// shorter than a header reads as zero bytes where it ends.
int16_t XbReadHeader(DbfSlot& slot);
// Writes the slot's header members at offset 0.
int16_t XbWriteHeaderBytes(DbfSlot& slot);
// Today's date into UpdateDate (year's last two digits, month, day).
void XbStampToday(DbfSlot& slot);

// The lock-conflict protocol: runs step until it gives a code other than 70 or the
// retry hook gives up. One counter per operation.
class XbRetry {
public:
    template <typename Step>
    int16_t run(Step step) {
        for (;;) {
            int16_t code = step();
            if (code != 70)
                return code;
            XbLockRetryHook(tries_, code);
            if (code != 0)
                return code;
        }
    }

private:
    int16_t tries_ = 0;
};
