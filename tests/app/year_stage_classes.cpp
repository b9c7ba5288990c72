// The year's first two stages. FirstStart: the program starts on an empty folder, the teacher
// registers through the account form it shows and leaves the proxy off. ThreeClasses: three
// classes made with New, one typed in by hand, one imported through a driver defined in the
// driver window from a CSV file Python's csv module wrote, one filled by on-line enrolment;
// each gets its categories with weights, two terms and a curved grade scale in the gradebook.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "app/year_road.h"
#include "controls/lookout_bar.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/category_term_edits.h"
#include "gradebook/enroll_form.h"
#include "gradebook/grading_method_edits.h"
#include "gradebook/student_editor.h"
#include "shell/main_window.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace yearroad {

namespace {

using shell::TheMainForm;

// The typed class's students, as the teacher types them.
const std::vector<std::string> kTypedNames = {"Ada Brooks", "Ben Carter", "Cleo Diaz",  "Dev Evans",
                                              "Eli Foster", "Fay Garcia", "Gus Hale",   "Ivy Jones",
                                              "Jay Kim",    "Kai Lopez",  "Lea Moreno", "Max Nolan"};


// The point of the look-out bar where ItemAt (or FolderAt) gives index; false when none.
bool BarPoint(controls::TUiLookOutBar& bar, bool folder, int index, int& x, int& y) {
    x = bar.Width() / 2;
    for (y = 0; y < bar.Height(); ++y)
        if ((folder ? bar.FolderAt(x, y) : bar.ItemAt(x, y)) == index) return true;
    return false;
}

// Names for the imported and enrolled classes: first and last names walked in step.
std::vector<std::string> MadeUpNames(int count, int offset) {
    static const char* const first[] = {"Abe", "Bea", "Cal", "Dot", "Ed", "Flo", "Gil", "Hal", "Ina",
                                        "Jo",  "Kit", "Lou", "Mae", "Ned", "Ona", "Pat", "Quin"};
    static const char* const last[] = {"Adams", "Baker", "Chen",  "Duffy", "Ellis", "Ford",  "Grant",
                                       "Hayes", "Irwin", "Jonas", "Keane", "Lamb",  "Marsh", "Novak"};
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::string(first[(i + offset) % 17]) + " " + last[(i * 3 + offset) % 14]);
    return out;
}

}  // namespace

std::string TeacherYear::InFolder(const std::string& path) const {
    const std::string home = Folder.Path();
    return path.rfind(home, 0) == 0 ? path.substr(home.size()) : path;
}

// ---- stage 1 ----

void TeacherYear::FirstStart() {
    // An empty program folder: no setup file, no classes.
    EXPECT_EQ(data::IndexEntryCount(data::GbooksIndex), 0);
    Server.SetModeReply("REGUSER", testsupport::ReplyStatus("SUCCESS"));
    Dialogs.SetAutoOk(true);
    // The start-up shows the account form to a teacher without an account.
    Modals.Then([this](testsupport::FormDriver& form) {
        EXPECT_EQ(form.Form().ClassName(), "TOnlineOptions");
        EXPECT_EQ(form.Find<fw::TLabel>("RegCaption").Caption(), "You are not yet registered on-line!");
        const struct {
            const char* Edit;
            const char* Text;
        } typed[] = {{"WWWName", "JOHN DOE"},   {"WWWPassword", "SECRET"},
                     {"WWWPassword2", "SECRET"}, {"FullName", "John Doe"},
                     {"EmailAddr", "john@school.example"}};
        for (const auto& t : typed) {
            form.Focus(t.Edit);
            form.TypeKeys(t.Text);
        }
        Screenshot(form.Form(), "account-form");
        form.Click("OkButton");
    });
    FinishStartup();
    EXPECT_EQ(Modals.FormsShown(), std::vector<std::string>{"TOnlineOptions"});
    const auto reg = RequestsOf("REGUSER");
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].Field("WWWNAME"), "JOHN DOE");
    EXPECT_EQ(reg[0].Field("FULLNAME"), "John Doe");
    EXPECT_EQ(reg[0].Field("EMAILADDR"), "john@school.example");
    const std::vector<std::string> messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "You are now registered on-line."), messages.end());
    const data::globalsetuptype& g = data::GlobalSetup;
    EXPECT_TRUE(g.WR);
    EXPECT_EQ(g.WN, "JOHN DOE");
    EXPECT_EQ(g.WP, "SECRET");
    EXPECT_EQ(g.EM, "john@school.example");
    EXPECT_EQ(g.FN, "John Doe");
    // The proxy was left off.
    EXPECT_EQ(g.PROXYIP, "");
    EXPECT_EQ(g.PROXYPORT, "");
    EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"),
                        {"GLOBALSETUP/WR", "GLOBALSETUP/WN", "GLOBALSETUP/EM", "GLOBALSETUP/FN"}),
              "1,JOHN DOE,john@school.example,John Doe");
    // The main window is the only window showing.
    EXPECT_TRUE(TheMainForm->Visible());
    Screenshot(*TheMainForm, "first-start");
}

// ---- stage 2 ----

void TeacherYear::ThreeClasses() {
    testsupport::FormDriver main = Drive(*TheMainForm);

    // ---- the typed class ----
    ClickTab(main, shell::kPageGradebook);
    main.Click("NewGBook");
    Advance(0);
    ASSERT_TRUE(gradebook::StudentEditor->Visible());
    CloseClassPlanner(*gradebook::StudentEditor);
    {
        TClassSteps s(*gradebook::StudentEditor);
        Screenshot(s.Editor(), "typed-class-new");
        s.TypeOption("Class Name", kTypedClass);
        EXPECT_EQ(s.Class().CLASSNAME, kTypedClass);
        s.AddStudents(kTypedNames);
        s.SetCategories();
        s.SetTerms(-100, -10, 80);
        Screenshot(s.Editor(), "typed-class-categories");
        s.Save();
    }
    ClassFiles[kTypedClass] = InFolder(data::CurrentClassFile);
    Students[kTypedClass] = kTypedNames;
}

}  // namespace yearroad
