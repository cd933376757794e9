#include "xbase/xb_macro.h"

#include "xbase/dbf_record.h"
#include "xbase/xb_config.h"
#include "xbase/xb_errors.h"
#include "xbase/xb_macro_functions.h"

namespace {

constexpr size_t kHeaderSize = 5;

// Field references replaced in one evaluation at most: one for every four bytes of the
// longest compiled text and a margin. More can only come from field texts that refer to
// fields themselves without end, which would never finish.
constexpr int kMaxFieldReplacements = 32767 / 4 + 256;
// A body grown by field texts beyond this is refused in the same way.
constexpr size_t kMaxBodySize = 1u << 22;

// The text of field k of the table with handle h, cut from record; false when the table
// has no such field.
bool fieldText(int h, int k, const std::string& record, std::string& text) {
    if (h < 1 || h > FieldTable.handleBound() || static_cast<size_t>(h) >= DbfTable.size())
        return false;
    if (k < 1 || k > DbfTable[static_cast<size_t>(h)].FieldCount || k > FieldTable.fieldBound())
        return false;
    const FieldSlot& field = FieldTable(k, h);
    if (field.Pos < 1 || field.Length < 0)
        return false;
    const size_t pos = static_cast<size_t>(field.Pos) - 1;
    text = pos < record.size() ? record.substr(pos, static_cast<size_t>(field.Length)) : std::string();
    return true;
}

// Replaces every field reference of body by its field's text, counting each in steps.
int16_t replaceFields(std::string& body, int handle, const std::string& record, int& steps) {
    const std::string reference{'\0', kXbCallMarker};
    size_t from = 0;
    for (int replaced = 0;; ++replaced) {
        const size_t at = body.find(reference, from);
        if (at == std::string::npos)
            return 0;
        if (at + 3 >= body.size() || replaced >= kMaxFieldReplacements)
            return XbErr::InvalidFieldName;
        std::string text;
        if (!fieldText(handle, static_cast<unsigned char>(body[at + 2]), record, text))
            return XbErr::InvalidFieldName;
        body.replace(at, 4, text);
        if (body.size() > kMaxBodySize)
            return XbErr::InvalidFieldName;
        --steps;
        // Nothing before at starts a reference; the byte before it may with the new text.
        from = at == 0 ? 0 : at - 1;
    }
}

// Splits the argument text of a call at the first two separators.
XbCallArgs splitArguments(const std::string& text) {
    XbCallArgs args;
    const size_t first = text.find(kXbArgSeparator);
    args.a = text.substr(0, first);
    if (first == std::string::npos)
        return args;
    const size_t second = text.find(kXbArgSeparator, first + 1);
    args.b = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos)
        args.c = text.substr(second + 1);
    return args;
}

// Evaluates the call that closes first and puts its result in its place.
int16_t evaluateStep(std::string& body, const XbMacroContext& context) {
    const size_t end = body.find(kXbEndMarker);
    // More steps than calls: the step count does not fit the body. This engine reports
    // such a text as corrupted.
    if (end == std::string::npos)
        return XbErr::MacroCorrupted;
    const size_t call = end == 0 ? std::string::npos : body.rfind(kXbCallMarker, end - 1);
    if (call == std::string::npos || call == 0)
        return XbErr::MissingArgument;
    const XbCallArgs args = splitArguments(body.substr(call + 1, end - call - 1));
    std::string value;
    if (int16_t code = XbMacroFunction(static_cast<unsigned char>(body[call - 1]), args, context, value))
        return code;
    body.replace(call - 1, end - call + 2, value);
    if (body.size() > kMaxBodySize)
        return XbErr::MissingArgument;
    return 0;
}

int16_t evaluate(const std::string& macro, int32_t recNo, const std::string& record, std::string& result) {
    if (static_cast<int>(XbCvi(macro)) != static_cast<int>(macro.size()))
        return XbErr::MacroCorrupted;
    // A text too short for its header or for the frame of its body is corrupted too:
    // this engine's choice for what the layout leaves open.
    if (macro.size() < kHeaderSize + 2)
        return XbErr::MacroCorrupted;
    const int handle = static_cast<unsigned char>(macro[3]);
    if (handle < 1 || handle > xbVbFiles)
        return XbErr::InvalidHandle;
    int steps = static_cast<unsigned char>(macro[4]);
    std::string body = macro.substr(kHeaderSize);
    if (int16_t code = replaceFields(body, handle, record, steps))
        return code;
    const XbMacroContext context{recNo, record};
    while (--steps >= 0)
        if (int16_t code = evaluateStep(body, context))
            return code;
    if (body.size() < 2)
        return XbErr::MacroCorrupted;
    result = body.substr(1, body.size() - 2);
    return 0;
}

} // namespace

void XbEvalMacro(int16_t& errCode, const std::string& macro, int32_t recNo, const std::string& record,
                 std::string& result) {
    XbInit();
    errCode = evaluate(macro, recNo, record, result);
}
