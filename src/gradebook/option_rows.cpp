#include "gradebook/option_rows.h"

#include "data/common_helpers.h"
#include "data/grade_scales.h"
#include "framework/core/pascal.h"

namespace gradebook {

namespace {

std::string TrueFalse(bool v) { return v ? "True" : "False"; }

}  // namespace

std::vector<std::string> OptionRowLabels(const data::gradebooktype& c) {
    std::vector<std::string> rows = {"Final Grade Method", "Class Name", "Course ID", "Description",
                                     "Auto Post to Server"};
    if (PlannerSwitch) rows.push_back("Popup Lesson At Start");
    rows.push_back("Arrow on Grades");
    rows.push_back("Create Random IDs");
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

TOptionDropDown OptionDropDown(const std::string& label) {
    if (label == "Final Grade Method") return {data::GlobalScales.ScaleNames, 5};
    if (label == "Arrow on Grades") return {{"Down", "Right"}, 2};
    if (label == "Auto Post to Server" || label == "Popup Lesson At Start" || label == "Create Random IDs" ||
        label == "View Terms")
        return {{"True", "False"}, 2};
    return {};
}

std::string OptionHint(const std::string& label) {
    static const struct {
        const char* label;
        const char* hint;
    } hints[] = {
        {"Auto Post to Server", "Set to TRUE to send your gradebook data to the Internet upon updates"},
        {"Attend Max Pts A Day", "Enter maximum number points for each day to be earned in attendance chart"},
        {"Arrow on Grades", "Move arrow in this direction on main gradebook spreadsheet"},
        {"Create Random IDs", "Create a random ID number when adding a new student"},
        {"Final Grade Method", "Grading method to be used for final grades"},
        {"Class Name", "Name of the class"},
        {"Course ID", "<Optional> Course ID"},
        {"Description", "<Optional> Course Description"},
    };
    for (const auto& h : hints)
        if (label == h.label) return h.hint;
    return "";
}

TOptionEffect ApplyOptionEdit(data::gradebooktype& c, const std::string& label, const std::string& text) {
    const bool flag = text == "True";
    if (label == "Final Grade Method") {
        c.FGRADMETH = text;
        return TOptionEffect::oeRefresh;
    }
    if (label == "Class Name") {
        std::string name = text;
        data::TrimTrailingBlanks(name);
        c.CLASSNAME = name;
        return TOptionEffect::oeCaption;
    }
    if (label == "Course ID") {
        c.CLASSIDNAME = text;
    } else if (label == "Description") {
        c.CLASSDESCR = text;
    } else if (label == "Arrow on Grades") {
        c.AMOVE = text;
    } else if (label == "Popup Lesson At Start") {
        c.POPUPL = flag;
        return TOptionEffect::oeRefresh;
    } else if (label == "Create Random IDs") {
        c.RANDID = flag;
        return TOptionEffect::oeRefresh;
    } else if (label == "Auto Post to Server") {
        if (c.APOSTI == flag) return TOptionEffect::oeNone;
        c.APOSTI = flag;
        return TOptionEffect::oeRefresh;
    } else if (label == "View Terms") {
        if (c.VOVT == flag) return TOptionEffect::oeNone;
        c.VOVT = flag;
        return TOptionEffect::oeRefresh;
    } else if (label == "Attend Max Pts A Day") {
        c.AATOGM = data::SafeStrToInt(text);
    }
    return TOptionEffect::oeNone;
}

}  // namespace gradebook
