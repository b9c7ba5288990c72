#pragma once
// What the gradebook window needs of the windows beside it (main window, reports window,
// lesson planner, messaging form, seating chart, team and import windows). The shell, which
// includes every window library, fills these at start-up; tests fill fakes. Each service
// left unset does the harmless thing noted beside it.
#include <functional>
#include <string>
#include <vector>

namespace data {
struct gradebooktype;
}
namespace richtext {
class TRtCustomRichText;
}

namespace gradebook {

struct TGradebookPorts {
    // The main window is shown again when the gradebook closes. Unset: nothing.
    std::function<void()> ShowMainWindow;
    // The main window opens a report file (with its REPORTS index entry) in the reports
    // window, which renders the open class. Unset: nothing.
    std::function<void(const std::string& file, int index)> OpenReportWindow;
    // The main window posts a class file for the students' on-line access. Unset: nothing.
    std::function<void(const std::string& classFile)> SendGradebookInfo;
    // The lesson planner beside the gradebook for the class; whether it shows; closing it.
    std::function<void(data::gradebooktype& cls)> ShowPlannerForClass;  // unset: nothing
    std::function<bool()> PlannerVisible;                               // unset: false
    std::function<void()> ClosePlanner;                                  // unset: nothing
    // Commands of the look-out bar whose windows live elsewhere. Unset: nothing.
    std::function<void(data::gradebooktype& cls)> EmailGradesForClass;
    // The seating chart window for the class, shown modally; the student its "Edit Student"
    // chose (0 or less: none). Unset: nothing.
    std::function<int(data::gradebooktype& cls)> SeatingChart;
    // The messaging form in password mode with the class ticked, shown modally (after a save
    // that left students with e-mail addresses but no passwords). Unset: nothing.
    std::function<void(data::gradebooktype& cls)> PasswordBroadcast;
    // The team window for the class, shown modally. Unset: nothing.
    std::function<void(data::gradebooktype& cls)> OpenTeamManagement;
    // The import from other classes for the class, run modally. Unset: nothing.
    std::function<void(data::gradebooktype& cls)> ImportFromClasses;
    // The shared class selection, its label set for the call, in several-class mode: the
    // ticked GBOOKS entries (from 1). False when cancelled or nothing was ticked. Unset: false.
    std::function<bool(const std::string& label, std::vector<int>& entries)> SelectClasses;
    // The messaging form sending only the new students of the named classes their passwords
    // (password mode, those classes and "Students" ticked), shown modally. Unset: nothing.
    std::function<void(const std::vector<std::string>& classNames)> SendEnrolledPasswords;
    // The messaging form for student n of the class, shown modally. Unset: nothing.
    std::function<void(data::gradebooktype& cls, int n)> MessageStudent;
    // The messaging form with the account letter of student n, in password mode, shown
    // modally. Unset: nothing.
    std::function<void(data::gradebooktype& cls, int n)> EnrollStudent;
    // The messaging form set up for the class's matched attendance notices, shown modally;
    // true when it sent them. Unset: false (nothing sent).
    std::function<bool(data::gradebooktype& cls)> SendAttendanceMessages;
    // The canned comments form for student n of the class, shown modally.
    std::function<void(data::gradebooktype& cls, int n)> ShowCommentsForStudent;
    // The word editor's text service for notes and comments (note_text.h): a stored text
    // (RTF, or plain text shown in the plain-text font) into a rich-text editor, and the
    // editor's text out in a save format ("RTF", "ANSI"). Unset: the editor's own reader and
    // writer.
    std::function<void(richtext::TRtCustomRichText& editor, const std::string& text)> SetEditorText;
    std::function<std::string(richtext::TRtCustomRichText& editor, const std::string& format)> GetEditorText;
};

TGradebookPorts& GradebookPorts();

}  // namespace gradebook
