#include "gradebook/option_rows.h"

#include "framework/core/pascal.h"

namespace gradebook {

namespace {

std::string TrueFalse(bool v) { return v ? "True" : "False"; }

}  // namespace

std::vector<std::string> OptionRowLabels(const data::gradebooktype& c) {
    std::vector<std::string> rows = {"Final Grade Method", "Class Name", "Course ID", "Description",
                                     "Auto Post to Server", "Popup Lesson At Start", "Arrow on Grades",
                                     "Create Random IDs"};
    if (c.AATOG) rows.push_back("Attend Max Pts A Day");
    if (c.TI >= 2) rows.push_back("View Terms");
    return rows;
}

int OptionRowOf(const std::vector<std::string>& rows, const std::string& label) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == label) return static_cast<int>(i) + 1;
    return -1;
}

std::string OptionRowValue(const data::gradebooktype& c, const std::string& label) {
    if (label == "Final Grade Method") return c.FGRADMETH;
    if (label == "Class Name") return c.CLASSNAME;
    if (label == "Course ID") return c.CLASSIDNAME;
    if (label == "Description") return c.CLASSDESCR;
    if (label == "Auto Post to Server") return TrueFalse(c.APOSTI);
    if (label == "Popup Lesson At Start") return TrueFalse(c.POPUPL);
    if (label == "Arrow on Grades") return c.AMOVE;
    if (label == "Create Random IDs") return TrueFalse(c.RANDID);
    if (label == "Attend Max Pts A Day") return fw::IntToStr(c.AATOGM);
    if (label == "View Terms") return TrueFalse(c.VOVT);
    return "";
}

}  // namespace gradebook
