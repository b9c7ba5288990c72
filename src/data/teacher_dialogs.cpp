#include "data/teacher_dialogs.h"

namespace data {

namespace {

class SilentDialogs : public TeacherDialogs {
public:
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return false; }
    int ShellOpen(const std::string&) override { return 2; }
};

SilentDialogs silent;
TeacherDialogs* current = nullptr;

}  // namespace

TeacherDialogs& Dialogs() { return current ? *current : silent; }

TeacherDialogs* SetDialogs(TeacherDialogs* dialogs) {
    TeacherDialogs* old = current;
    current = dialogs;
    return old;
}

}  // namespace data
