// Entries of NAME.DAT: slot n at n x RecLen holds Status, the used fields in order, the
// two sorted links, the memo number and NUL padding.
#include "store/catalog.h"

#include "platform/msgbox.h"
#include "platform/vbfile.h"
#include "store/catalog_bytes.h"

#include <algorithm>

namespace {

using storefile::ByteBlock;

// The 55 - min(17 + S, 54) NUL bytes that end a slot, so that it is at least 54 bytes long.
std::string SlotPad(int sumOfLengths) {
    return std::string(55 - std::min(kEntryFixedBytes + 1 + sumOfLengths, kHeaderBytes), '\0');
}

} // namespace

// A slot past the end of NAME.DAT (or the part of one that is missing) reads as a blank
// slot: status 0, fields of blanks, links and memo number 0.
int16_t ReadEntry(Entry& entry, const CatHeader& header, float entryNo, int16_t fileNo) {
    if (!(entryNo >= 1)) {
        MsgBox("Bad RecNum");
        return 0;
    }
    const int sum = SumOfLengths(header);
    const int64_t slot = storefile::WholeNumber(entryNo);
    ByteBlock block = ByteBlock::PastEnd(kEntryFixedBytes + sum);
    try {
        if (slot > 0) block = ByteBlock::Read(fileNo, slot * header.RecLen, block.size());
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
        return 0;
    }
    size_t at = 0;
    entry.Status = block.Mbf(at);
    at += 4;
    for (int i = 0; i < kFieldCount; ++i) {
        if (header.Length[i] <= 0) continue;
        entry.Fields[i] = block.Text(at, header.Length[i]);
        at += header.Length[i];
    }
    entry.NextLink = block.Mbf(at);
    entry.PrevLink = block.Mbf(at + 4);
    entry.MemoNo = block.Mbf(at + 8);
    return -1;
}

bool WriteEntry(Entry& entry, const CatHeader& header, float entryNo, int16_t fileNo) {
    if (!(entryNo >= 1)) {
        MsgBox("Bad RecNum");
        return false;
    }
    const int sum = SumOfLengths(header);
    entry.Pad = SlotPad(sum);
    ByteBlock block(kEntryFixedBytes + sum + entry.Pad.size());
    size_t at = 0;
    block.PutMbf(at, entry.Status);
    at += 4;
    for (int i = 0; i < kFieldCount; ++i) {
        if (header.Length[i] <= 0) continue;
        // Exactly the field's length, whatever the caller passed: a longer text would
        // shift the rest of the slot into the next entry.
        block.PutText(at, entry.Fields[i], header.Length[i]);
        at += header.Length[i];
    }
    block.PutMbf(at, entry.NextLink);
    block.PutMbf(at + 4, entry.PrevLink);
    block.PutMbf(at + 8, entry.MemoNo);
    block.PutText(at + 12, entry.Pad, entry.Pad.size(), '\0');
    const int64_t slot = storefile::WholeNumber(entryNo);
    try {
        if (slot < 1) throw vb::FileError(vb::ErrBadRecordNumber, "entry number out of range");
        block.Write(fileNo, slot * header.RecLen);
        return true;
    } catch (const vb::FileError& error) {
        storefile::ReportFileFailure(error);
        return false;
    }
}
