#pragma once
// The data layer's only way to talk to the teacher: message boxes, Yes/No questions and the
// shell's "open" of a URL. The program registers the real dialog service at start-up; tests
// register a scripted one. Without a registration messages are dropped and questions are
// answered No, so code running headless never blocks.
#include <string>

namespace data {

class TeacherDialogs {
public:
    virtual ~TeacherDialogs() = default;
    // An information box with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A confirmation box with a question icon and the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // Opens a URL or document with the shell's "open" verb; a result of 32 or less is the
    // shell's failure code.
    virtual int ShellOpen(const std::string& url) = 0;
};

// The registered service (a silent stand-in when none is registered).
TeacherDialogs& Dialogs();
// Registers a service (nullptr restores the silent stand-in); returns the previous one.
TeacherDialogs* SetDialogs(TeacherDialogs* dialogs);

}  // namespace data
