#pragma once
// The end-to-end roads: the program's own start-up (shell::ProgramMain) runs in the test
// process on the X display the suite started (app_main.cpp), on a fresh program folder seeded
// from tests/fixtures/app, against the product-server stand-in on the loopback, with a URL
// opener that only logs, the PDF printer, a fake clock and scripted dialogs. A road is a
// script run inside the program's message loop once the main window shows; it drives the
// windows as a teacher would and normally ends by closing the main window.
//
//   TEST_F(AppRoad, Something) {
//       Seed("exams_and_reports");          // tests/fixtures/app/exams_and_reports/
//       Setting("WR", "1");                 // GLOBALSETUP keys before the start
//       Run([&] {
//           FinishStartup();                // the start-up timers and the STARTUP post
//           auto main = Drive(*shell::TheMainForm);
//           ...
//           Screenshot(*shell::TheMainForm, "main");
//           CloseMainWindow();
//       });
//   }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/core/string_list.h"
#include "framework/core/url_opener.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace controls {
class TUiNotebook;
}
namespace exams {
class TEditTest;
}
namespace gradebook {
class TStudentEditor;
}

namespace approad {

// Records every link the program opens instead of starting a browser.
class LoggingUrlOpener : public fw::IUrlOpener {
public:
    bool OpenURL(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
    std::vector<std::string> Opened;
};

class AppRoad : public ::testing::Test {
protected:
    AppRoad();
    ~AppRoad() override;

    // Copies tests/fixtures/app/<name>/ into the program folder; in TSETUP.TST the text
    // "%HOME%/" stands for the program folder.
    void Seed(const std::string& name);
    // A GLOBALSETUP key of TSETUP.TST, written before the program starts.
    void Setting(const std::string& key, const std::string& value);
    // Points the program at another server address (before Run).
    void SetServerAddress(const std::string& base) { serverBase_ = base; }
    // Runs the program's own start-up with the script inside its message loop; the run ends
    // when the script has closed the main window (or, when it did not, as the script returns).
    void Run(const std::function<void()>& script);

    // Moves the clock on and handles what became due (timers, posted messages, events).
    void Advance(uint64_t milliseconds);
    // Ticks the start-up timers through the on-line start-up and its STARTUP post.
    void FinishStartup();
    testsupport::FormDriver Drive(fw::TCustomForm& form) { return testsupport::FormDriver(form); }
    // A PNG of the control as it shows now, kept under the build folder's snapshots/app/;
    // returns its path.
    std::string Screenshot(fw::TControl& control, const std::string& name);
    // The text of a printed PDF (pdftotext, laid out), and its first page as a PNG beside the
    // screenshots.
    static std::string PdfText(const std::string& pdf);
    // Whether pdftotext, pdfinfo and pdftoppm are installed. A road reads its printed PDFs only
    // with them; without them it says so and runs every other check.
    static bool PdfToolsPresent();
    void PdfSnapshot(const std::string& pdf, const std::string& name);
    // Queues the answer to the account form the start-up shows a teacher without an account:
    // a snapshot, then Cancel.
    void CancelAccountForm();
    // The teacher closes the main window (the exit sequence runs).
    void CloseMainWindow();
    // Today's date moved by days, as stored ("mm-dd-yyyy").
    std::string StoredDate(int daysFromToday) const;
    // The teacher clicks the main window's notebook tab of page (fails when it does not show).
    void ClickTab(testsupport::FormDriver& main, int page);
    // The teacher clicks the middle of a notebook's tab of page, wherever its edge carries the
    // tabs (fails when the tab is not drawn or the page does not show).
    static void ClickTab(testsupport::FormDriver& d, controls::TUiNotebook& notebook, int page);
    // The teacher opens the first class of the Class/Gradebook page in the gradebook; the
    // gradebook window, or nil when it did not show.
    gradebook::TStudentEditor* OpenFirstClass(testsupport::FormDriver& main);
    // The two-term Algebra class as the teacher's only class; returns its file.
    std::string SeedAlgebra();
    // Past the start, the first class of the Class/Gradebook page opened, its lesson planner
    // closed; nullptr when the gradebook did not open.
    gradebook::TStudentEditor* OpenClassWithoutPlanner();
    // The teacher chooses the exam on line of the main window's exam list and clicks "Edit";
    // the test editor, or nil when it did not show.
    static exams::TEditTest* OpenTest(testsupport::FormDriver& main, int line);
    // The class's lesson planner, popped up beside the gradebook, is closed with OK when it
    // shows, and the gradebook (with no window manager on the test display to hand the
    // keyboard back) is brought to the front.
    void CloseClassPlanner(gradebook::TStudentEditor& editor);

    // Queues the teacher's answer to the class-selection dialog: the lines ticked, then OK.
    void TickClasses(const std::vector<int>& lines);
    // The lines of a list or combo box.
    static std::vector<std::string> Items(fw::TStrings& strings);
    // Python's configparser reads an INI file (setup, class or test file) as any INI reader
    // would: the values of the "section/key" names, joined by ",".
    static std::string IniValues(const std::string& file, const std::vector<std::string>& names);

    testsupport::TempProgramFolder Folder;
    testsupport::ProductServer Server;
    LoggingUrlOpener Urls;
    fw::TFakeClock Clock;
    testsupport::ScriptedDialogs Dialogs;
    // Modal windows are answered by the steps queued here; one that comes unasked fails the
    // road and is cancelled, so a road never hangs on a modal window. Each must stay above a
    // window of the program that shows, when one shows (window_stacking.h).
    testsupport::ModalScript Modals;

private:
    // The process-wide settings a road or the program it drives may change (the printer's
    // set-up, the clock, the random seed, the format and date settings, the screen, the
    // clipboard, the partner site): taken as the road finds them and put back when it ends, so
    // no road leans on what another left behind.
    struct FoundSettings;
    std::unique_ptr<FoundSettings> found_;
    void WriteSettings();
    std::map<std::string, std::string> settings_;
    std::string serverBase_;
    fw::IUrlOpener* oldOpener_ = nullptr;
    std::string oldServer_;
    bool hadServer_ = false;
};

}  // namespace approad
