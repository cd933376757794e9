#pragma once
// A message-box handler for tests: installs itself for its lifetime, answers boxes and
// input boxes from queues and records everything shown.
#include "platform/msgbox.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The handler every test starts with: a box or input box that no test scripted fails the
// test (naming its text) and takes the default button, instead of waiting for a click.
MsgBoxHandler UnscriptedMsgBoxHandler();

class ScriptedMsgBox {
public:
    struct Box {
        std::string text;
        int flags = 0;
        std::string title;
        int beepsBefore = 0;  // beeps since the previous box (or since installation)
        int answer = 0;       // the result given
    };
    struct Input {
        std::string prompt;
        std::string title;
        std::string defaultText;
    };

    ScriptedMsgBox();
    ~ScriptedMsgBox();
    ScriptedMsgBox(const ScriptedMsgBox&) = delete;
    ScriptedMsgBox& operator=(const ScriptedMsgBox&) = delete;

    // Queues the results of the next boxes (IDOK, IDYES, ...). A box with nothing queued
    // gets its default button: OK, Yes, Retry or Abort by its button code.
    ScriptedMsgBox& answer(int result);
    // Queues the texts the next input boxes return. With nothing queued: "" (Cancel).
    ScriptedMsgBox& type(std::string text);
    // Called as each box is shown, before it is answered (to change the world a retry sees).
    void onBox(std::function<void(const Box&)> action) { onBox_ = std::move(action); }

    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<Input>& inputs() const { return inputs_; }
    std::vector<std::string> texts() const;  // the texts of all boxes in order
    int beeps() const { return beeps_; }     // all beeps so far
    void clear();                            // forgets boxes, inputs and beeps

private:
    MsgBoxHandler previous_;
    std::deque<int> answers_;
    std::deque<std::string> typed_;
    std::vector<Box> boxes_;
    std::vector<Input> inputs_;
    std::function<void(const Box&)> onBox_;
    int beeps_ = 0;
    int beepsSinceBox_ = 0;
};
