/*
 * Replaces the program's message box handler so that tests run without anyone clicking. One
 * handler reports each box as a failure; the scripted one takes replies from queues and logs what
 * was shown. Both fall back on the same default button.
 */
#include "scripted_msgbox.h"

#include <gtest/gtest.h>

namespace {

// The button code sits in the low four bits; the mask drops icon and other flags above them.
int DefaultAnswer(int flags) {
    switch (flags & 0x0F) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

} // namespace

MsgBoxHandler UnscriptedMsgBoxHandler() {
    MsgBoxHandler handler;
    handler.msgBox = [](const std::string& text, int flags, const std::string& title) {
        ADD_FAILURE() << "message box not scripted: \"" << text << "\" (" << title << ", flags "
                      << flags << ")";
        return DefaultAnswer(flags);
    };
    handler.inputBox = [](const std::string& prompt, const std::string& title, const std::string&) {
        ADD_FAILURE() << "input box not scripted: \"" << prompt << "\" (" << title << ")";
        return std::string();
    };
    handler.beep = [] {};
    return handler;
}

ScriptedMsgBox::ScriptedMsgBox() {
    MsgBoxHandler handler;
    handler.msgBox = [this](const std::string& text, int flags, const std::string& title) {
        Box box{text, flags, title, beepsSinceBox_, DefaultAnswer(flags)};
        // Beeps are counted per box, so the count restarts once this box has recorded it.
        beepsSinceBox_ = 0;
        if (!answers_.empty()) {
            box.answer = answers_.front();
            answers_.pop_front();
        }
        boxes_.push_back(box);
        // The reply is already fixed here, so an answer queued by the action goes to the next box.
        if (onBox_) onBox_(box);
        return box.answer;
    };
    handler.inputBox = [this](const std::string& prompt, const std::string& title,
                              const std::string& defaultText) {
        inputs_.push_back({prompt, title, defaultText});
        if (typed_.empty()) return std::string();
        std::string text = std::move(typed_.front());
        typed_.pop_front();
        return text;
    };
    handler.beep = [this] {
        ++beeps_;
        ++beepsSinceBox_;
    };
    previous_ = SetMsgBoxHandler(std::move(handler));
}

// The installed lambdas hold this object's address, so nested instances must end in reverse order.
ScriptedMsgBox::~ScriptedMsgBox() { SetMsgBoxHandler(std::move(previous_)); }

ScriptedMsgBox& ScriptedMsgBox::answer(int result) {
    answers_.push_back(result);
    return *this;
}

ScriptedMsgBox& ScriptedMsgBox::type(std::string text) {
    typed_.push_back(std::move(text));
    return *this;
}

std::vector<std::string> ScriptedMsgBox::texts() const {
    std::vector<std::string> all;
    for (const Box& box : boxes_) all.push_back(box.text);
    return all;
}

// Queued answers, queued texts and the onBox action stay.
void ScriptedMsgBox::clear() {
    boxes_.clear();
    inputs_.clear();
    beeps_ = beepsSinceBox_ = 0;
}
