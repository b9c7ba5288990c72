#pragma once
// A scripted stand-in for the teacher: records every message and answers Yes/No questions
// from a queue (No when the queue is empty). Registered while it lives.
#include <deque>
#include <string>
#include <vector>

#include "data/teacher_dialogs.h"

namespace datatest {

class RecordingDialogs : public data::TeacherDialogs {
public:
    RecordingDialogs() { old_ = data::SetDialogs(this); }
    ~RecordingDialogs() override { data::SetDialogs(old_); }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        Questions.push_back(text);
        if (Answers.empty()) return false;
        bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    int ShellOpen(const std::string& url) override {
        Opened.push_back(url);
        return ShellResult;
    }
    std::vector<std::string> Messages, Questions, Opened;
    std::deque<bool> Answers;
    int ShellResult = 42;

private:
    data::TeacherDialogs* old_ = nullptr;
};

}  // namespace datatest
