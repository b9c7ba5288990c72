// The import from other classes, driven offscreen through its window: terms left out when
// their dates overlap, the duplicate-student question with its three answers and "do not
// ask again", assignments with their header values, general comments, the messages of a run,
// and the individual students page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/notebook.h"
#include "data/class_file.h"
#include "data/grade_computation.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/clock.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/dupe_stud_form.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/import_from_classes.h"
#include "small_class.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace import_classes_test {

using namespace gradebook;

namespace {

// A class with three students ("Student 1" .. "Student 3") and a registered algebra class.
struct ImportSetup : gradebooktest::SmallClass {
    ImportSetup() : SmallClass(3) {
        algebraFile = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
        geometryFile = home.PlaceFixture("geometry.csf", "GEOMETRY.CSF", "Geometry");
    }
    // The window bound to the class (shown and closed once, as the gradebook shows it).
    void Bind(TImportFromClasses& window) {
        testsupport::ModalScript modals;
        modals.Then([](testsupport::FormDriver& d) { d.Click("Button1"); });
        window.ShowImportForClass(*c);
    }
    std::unique_ptr<data::gradebooktype> Source(const std::string& fixture) { return home.LoadFixture(fixture); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int n = 1; n <= data::StudentCount(*c); ++n) names.push_back(data::GetStudentField(*c, 1, n));
        return names;
    }
    std::string algebraFile, geometryFile;
};

std::vector<std::string> Messages(const testsupport::ScriptedDialogs& dialogs) {
    std::vector<std::string> out;
    for (const auto& r : dialogs.Records())
        if (r.Kind == testsupport::DialogKind::ShowMessage) out.push_back(r.Text);
    return out;
}

std::vector<std::string> Items(fw::TStrings& strings) {
    std::vector<std::string> out;
    for (int i = 0; i < strings.Count(); ++i) out.push_back(strings[i]);
    return out;
}
std::vector<std::string> Items(fw::TCheckListBox& box) { return Items(box.Items()); }

// Ticks the named items of a check list.
void Tick(testsupport::FormDriver& d, const std::string& list, const std::vector<int>& items) {
    auto& box = d.Find<fw::TCheckListBox>(list);
    for (int i : items) box.SetChecked(i, true);
}

}  // namespace

// A source term is left out when it shares a day with a target term, also when it lies
// wholly inside a longer target term.
TEST(ImportFromClasses, ATermIsLeftOutWhenItSharesADayWithATargetTerm) {
    const struct {
        const char *s1, *e1, *s2, *e2;
        bool leftOut;
    } rows[] = {
        {"09-01-2024", "12-20-2024", "10-01-2024", "01-31-2025", true},   // the target starts inside
        {"09-01-2024", "12-20-2024", "08-01-2024", "10-31-2024", true},   // the target ends inside
        {"09-01-2024", "12-20-2024", "10-01-2024", "10-02-2024", true},   // the whole target inside
        {"10-01-2024", "11-01-2024", "09-01-2024", "12-20-2024", true},   // inside a longer target term
        {"09-01-2024", "12-20-2024", "12-20-2024", "05-30-2025", true},   // one shared day
        {"09-01-2024", "12-20-2024", "12-21-2024", "05-30-2025", false},  // the next day on
        {"01-05-2025", "05-30-2025", "09-01-2024", "12-20-2024", false},  // after it
        {"12-20-2024", "09-01-2024", "10-01-2024", "10-02-2024", true},   // end written before start
        {"10-01-2024", "11-01-2024", "12-20-2024", "09-01-2024", true},   // inside a target written backwards
    };
    for (const auto& r : rows)
        EXPECT_EQ(TargetTermMeetsSourceTerm(r.s1, r.e1, r.s2, r.e2), r.leftOut) << r.s1 << ".." << r.e1 << " / " << r.s2;
}

TEST(ImportFromClasses, TermsCategoriesAndCommentsAreAddedOnce) {
    ImportSetup t;
    t.c->TermStartDates = {"10-01-2024"};
    t.c->TermEndDates = {"06-30-2025"};
    t.c->TermNames = {"School year"};
    t.c->TI = 1;
    auto source = data::NewClassObject();
    data::InitNewClass(*source);
    source->TermStartDates = {"09-01-2024", "11-01-2024", "07-01-2025"};
    source->TermEndDates = {"12-20-2024", "12-01-2024", "08-15-2025"};
    source->TermNames = {"Fall", "Inside", "Summer"};
    source->TI = 3;
    source->CategoryNames = {"Tests", "Labs"};
    source->CategoryWeights = {"60", "25"};
    source->CategoryScales = {"Default GradeScale", "Default GradeScale"};
    source->CategoryDrops = {0, 2};
    source->CN = 2;
    source->GeneralComments = {"Need to spend more time on homework.", "Works well in groups.", "Has shown improvement."};
    t.c->CategoryNames = {"Tests"};
    t.c->CategoryWeights = {"50"};
    t.c->CategoryScales = {"Default GradeScale"};
    t.c->CategoryDrops = {0};
    t.c->CN = 1;

    TImportFromClasses window(nullptr);
    t.Bind(window);
    for (int round = 0; round < 2; ++round) {
        window.ImportTerms(*source);
        window.ImportCategories(*source);
        window.ImportGeneralNotes(*source);
    }
    // Fall and the term inside the school year share days with it and are left out; the
    // summer comes in; nothing comes twice.
    EXPECT_EQ(t.c->TermStartDates, (std::vector<std::string>{"10-01-2024", "07-01-2025"}));
    EXPECT_EQ(t.c->TermEndDates, (std::vector<std::string>{"06-30-2025", "08-15-2025"}));
    EXPECT_EQ(t.c->TermNames, (std::vector<std::string>{"School year", "Summer"}));
    EXPECT_EQ(t.c->TI, 2);
    EXPECT_EQ(window.Added(kCopyTerms), 1);
    // The class's "Tests" keeps its weight; "Labs" comes with weight, scale and drops.
    EXPECT_EQ(t.c->CategoryNames, (std::vector<std::string>{"Tests", "Labs"}));
    EXPECT_EQ(t.c->CategoryWeights, (std::vector<std::string>{"50", "25"}));
    EXPECT_EQ(t.c->CategoryDrops, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(t.c->CN, 2);
    // The default comments are never imported.
    ASSERT_FALSE(t.c->GeneralComments.empty());
    EXPECT_EQ(t.c->GeneralComments.back(), "Works well in groups.");
    EXPECT_EQ(window.Added(kCopyGeneralNotes), 1);
}

// A term inside a class term would count its days twice in the year's attendance: importing
// "October" into a class whose fall holds a student's three days of absence leaves the year's
// count at three.
TEST(ImportFromClasses, ATermInsideAClassTermLeavesTheYearsAttendanceAsItWas) {
    ImportSetup t;
    data::gradebooktype& c = *t.c;
    c.TermStartDates = {"09-07-2026"};
    c.TermEndDates = {"12-18-2026"};
    c.TermNames = {"Fall"};
    c.TI = 1;
    c.ATTNDS = "09-07-2026";
    c.Holidays.assign(120, 0);
    data::studenttype& s = *data::StudentAt(c, 1);
    s.DayCodes.assign(120, 0);
    for (int d : {28, 29, 30}) s.DayCodes[size_t(d)] = 1;  // Mon 10-05 .. Wed 10-07, Absent
    auto source = data::NewClassObject();
    data::InitNewClass(*source);
    source->TermStartDates = {"10-05-2026"};
    source->TermEndDates = {"10-30-2026"};
    source->TermNames = {"October"};
    source->TI = 1;

    TImportFromClasses window(nullptr);
    t.Bind(window);
    window.ImportTerms(*source);
    EXPECT_EQ(window.Added(kCopyTerms), 0);
    EXPECT_EQ(c.TermNames, std::vector<std::string>{"Fall"});
    data::ComputeClassGrades(c);
    const size_t codes = c.AttendanceCodeNames.size();
    ASSERT_GT(s.AttendanceCounts.size(), codes + 1);
    EXPECT_EQ(s.AttendanceCounts[1], "3");          // the year's Absent
    EXPECT_EQ(s.AttendanceCounts[codes + 1], "3");  // fall's Absent
}

TEST(ImportFromClasses, DuplicateStudentsFollowTheQuestion) {
    ImportSetup t;
    auto source = data::NewClassObject();
    data::InitNewClass(*source);
    while (data::StudentCount(*source) > 0) data::DeleteStudent(*source, 1);
    data::AddStudentField(*source, "Locker");
    const int locker = data::StudentFieldIndex(*source, "Locker");
    const char* names[] = {"student 1", "Student 2", "Student 3", "Student 1", "New Kid"};
    for (int n = 1; n <= 5; ++n) {
        data::AddStudent(*source, true);
        data::SetStudentField(*source, 1, n, names[n - 1]);
        data::SetStudentField(*source, locker, n, "L" + std::to_string(n));
    }
    data::SetStudentField(*t.c, 1, 2, "Student 2");
    data::StudentAt(*t.c, 3)->RawScores.assign(1, "7");

    TDupeStudForm dupe(nullptr);
    DupeStudForm = &dupe;
    TImportFromClasses window(nullptr);
    t.Bind(window);
    testsupport::ModalScript modals;
    std::vector<std::string> asked;
    // "Student 2": add as a new student.
    modals.Then([&](testsupport::FormDriver& d) {
        EXPECT_EQ(d.Form().Caption(), "Add Student?");
        asked.push_back(d.Find<fw::TLabel>("StudName").Caption());
        d.Click("Button3");
    });
    // "Student 3": overwrite, and the same for every later duplicate.
    modals.Then([&](testsupport::FormDriver& d) {
        asked.push_back(d.Find<fw::TLabel>("StudName").Caption());
        d.Find<fw::TCheckBox>("DoNotReAsk").SetChecked(true);
        d.Click("Button1");
    });
    window.ImportStudents(*source);
    DupeStudForm = nullptr;

    EXPECT_EQ(asked, (std::vector<std::string>{"Student 2", "Student 3"}));
    EXPECT_EQ(dupe.Choice, kDupeOverwrite);
    // "student 1" differs in case only: a new student. "Student 1" (asked no more) overwrites.
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"Student 1", "Student 2", "Student 3", "student 1", "Student 2",
                                                   "New Kid"}));
    EXPECT_EQ(window.Added(kCopyStudents), 5);
    const int into = data::StudentFieldIndex(*t.c, "Locker");
    ASSERT_GT(into, 0);
    EXPECT_EQ(data::GetStudentField(*t.c, into, 1), "L4");  // overwritten by the later "Student 1"
    EXPECT_EQ(data::GetStudentField(*t.c, into, 3), "L3");
    EXPECT_EQ(data::GetStudentField(*t.c, into, 5), "L2");
    EXPECT_EQ(data::GetStudentField(*t.c, into, 2), "");
    // An overwritten student keeps its scores.
    EXPECT_EQ(data::StudentAt(*t.c, 3)->RawScores.at(0), "7");

    // "Do not import this student" leaves the class as it is.
    dupe.DoNotReAsk->SetChecked(false);
    DupeStudForm = &dupe;
    modals.Then([](testsupport::FormDriver& d) { d.Click("Button2"); });
    EXPECT_FALSE(window.ImportStudentRecord(*source, 5));
    EXPECT_EQ(dupe.Choice, kDupeSkip);
    // Closed without an answer: left out too, and the last answer is kept for the next time.
    dupe.Choice = kDupeAddNew;
    modals.Then([](testsupport::FormDriver& d) { dynamic_cast<fw::TForm&>(d.Form()).Close(); });
    EXPECT_FALSE(window.ImportStudentRecord(*source, 5));
    EXPECT_EQ(dupe.Choice, kDupeAddNew);
    DupeStudForm = nullptr;
    EXPECT_EQ(data::StudentCount(*t.c), 6);
}

TEST(ImportFromClasses, AssignmentsComeWithTheirHeaderValuesButNoScores) {
    ImportSetup t;
    TImportFromClasses window(nullptr);
    t.Bind(window);
    auto algebra = t.Source("algebra.csf");
    window.ImportTests(*algebra);
    window.ImportTests(*algebra);
    EXPECT_EQ(window.Added(kCopyTests), 3);
    const int quiz = data::FindAssignment(*t.c, "Quiz");
    ASSERT_GT(quiz, 0);
    EXPECT_EQ(data::GetAssignmentField(*t.c, quiz, "Max Points"), "20");
    EXPECT_EQ(data::GetAssignmentField(*t.c, quiz, "Test Style"), "Check Mark");
    EXPECT_EQ(data::GetAssignmentField(*t.c, quiz, "Date"), "01-20-2027");
    EXPECT_EQ(data::GetAssignmentField(*t.c, quiz, "Term"), "01-05-2027");
    // The source's students have scores for it; none of them comes along.
    const int sourceQuiz = data::FindAssignment(*algebra, "Quiz");
    ASSERT_GT(sourceQuiz, 0);
    bool sourceScored = false;
    for (int n = 1; n <= data::StudentCount(*algebra); ++n)
        sourceScored = sourceScored || !data::StudentAt(*algebra, n)->RawScores.at(size_t(sourceQuiz - 1)).empty();
    EXPECT_TRUE(sourceScored);
    for (int n = 1; n <= data::StudentCount(*t.c); ++n)
        EXPECT_EQ(data::StudentAt(*t.c, n)->RawScores.at(size_t(quiz - 1)), "") << n;
}

TEST(ImportFromClasses, PerformImportTellsWhatWasAdded) {
    ImportSetup t;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    const struct {
        std::vector<int> classes, kinds;
        std::vector<std::string> messages;
        bool closes, modified;
    } runs[] = {
        {{}, {kCopyTests}, {"You did not select any classes."}, false, false},
        {{0}, {}, {"You did not make any data selections to copy."}, false, false},
        {{0, 1}, {kCopyTests, kCopyCategories}, {"2 CATEGORIES added.", "3 TESTS added.", "Import Complete."}, true, true},
        // the same again: nothing new
        {{0}, {kCopyTests}, {"No new data was found to import to your class.", "Import Complete."}, true, false},
        {{1}, {kCopyStudents}, {"2 STUDENTS added.", "Import Complete."}, true, true},
    };
    for (const auto& run : runs) {
        dialogs.ClearRecords();
        TImportFromClasses window(nullptr);
        testsupport::ModalScript modals;
        bool closed = true;
        modals.Then([&](testsupport::FormDriver& d) {
            EXPECT_EQ(d.Form().Caption(), "Import Data from other Classes!");
            EXPECT_EQ(Items(d.Find<fw::TCheckListBox>("CopyFromClasses")), (std::vector<std::string>{"Algebra", "Geometry"}));
            Tick(d, "CopyFromClasses", run.classes);
            Tick(d, "CopyWhat", run.kinds);
            d.Click("BitBtn2");
            closed = dynamic_cast<fw::TForm&>(d.Form()).ModalResult() != fw::mrNone;
            if (!closed) d.Click("Button1");
        });
        t.c->Modified = false;
        window.ShowImportForClass(*t.c);
        std::vector<std::string> expected = run.messages;
        expected.insert(expected.begin(), "Tallibar will now import data to your class.  Please note that this "
                                              "operation can take a while depending on how much data is being compared.");
        EXPECT_EQ(Messages(dialogs), expected);
        EXPECT_EQ(closed, run.closes);
        EXPECT_EQ(t.c->Modified, run.modified);
    }
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"Student 1", "Student 2", "Student 3", "Ann Lee", "Bo Chan"}));

    // A ticked class whose file is gone is named and skipped; when it is the only one ticked,
    // nothing was imported and the window stays open.
    fw::DeleteFile(t.geometryFile);
    const struct {
        std::vector<int> classes;
        std::vector<std::string> messages;
        bool closes;
    } missing[] = {
        {{1}, {"Could not load class file Geometry", "You did not make any data selections to copy."}, false},
        {{0, 1}, {"Could not load class file Geometry", "No new data was found to import to your class.",
                  "Import Complete."}, true},
    };
    for (const auto& run : missing) {
        dialogs.ClearRecords();
        TImportFromClasses window(nullptr);
        testsupport::ModalScript modals;
        bool closed = true;
        modals.Then([&](testsupport::FormDriver& d) {
            Tick(d, "CopyFromClasses", run.classes);
            Tick(d, "CopyWhat", {kCopyTests});
            d.Click("BitBtn2");
            closed = dynamic_cast<fw::TForm&>(d.Form()).ModalResult() != fw::mrNone;
            if (!closed) d.Click("Button1");
        });
        window.ShowImportForClass(*t.c);
        std::vector<std::string> messages = Messages(dialogs);
        ASSERT_FALSE(messages.empty());
        messages.erase(messages.begin());
        EXPECT_EQ(messages, run.messages);
        EXPECT_EQ(closed, run.closes);
    }
}

TEST(ImportFromClasses, IndividualStudentsFromChosenClasses) {
    ImportSetup t;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    std::vector<std::string> labels;
    bool cancel = true;
    GradebookPorts().SelectClasses = [&](const std::string& label, std::vector<int>& entries) {
        labels.push_back(label);
        if (cancel) return false;
        entries = {1, 2};
        return true;
    };
    TImportFromClasses window(nullptr);
    testsupport::ModalScript modals;
    modals.Then([&](testsupport::FormDriver& d) {
        auto& nb = d.Find<controls::TUiNotebook>("UiNotebook1");
        // Cancelled: back on the first page.
        nb.SetPageIndex(kImportStudentPage);
        EXPECT_EQ(nb.PageIndex(), kImportClassPage);
        cancel = false;
        nb.SetPageIndex(kImportStudentPage);
        EXPECT_EQ(nb.PageIndex(), kImportStudentPage);
        EXPECT_EQ(Items(d.Find<fw::TCheckListBox>("IndStudLB")),
                  (std::vector<std::string>{"Ann Lee", "Bo Chan", "Ann Lee", "Bo Chan"}));
        Tick(d, "IndStudLB", {1, 2});
        d.Click("BitBtn1");
    });
    window.ShowImportForClass(*t.c);
    EXPECT_EQ(labels, (std::vector<std::string>(2, "Select Classes to look at data...")));
    EXPECT_EQ(Messages(dialogs), (std::vector<std::string>{"Importing of individual students aborted.",
                                                            "Added 2 Students to your Gradebook!"}));
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"Student 1", "Student 2", "Student 3", "Bo Chan", "Ann Lee"}));
    EXPECT_TRUE(t.c->Modified);
    // The next run starts on the first page again.
    testsupport::ModalScript again;
    again.Then([&](testsupport::FormDriver& d) {
        EXPECT_EQ(d.Find<controls::TUiNotebook>("UiNotebook1").PageIndex(), kImportClassPage);
        d.Click("Button1");
    });
    window.ShowImportForClass(*t.c);
}

// A listed student whose class file went away before "Import Selected Students" is named and
// skipped with the rest of its class; nothing added leaves the class unmodified.
TEST(ImportFromClasses, StudentsOfAClassGoneSinceListingAreSkipped) {
    ImportSetup t;
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    GradebookPorts().SelectClasses = [](const std::string&, std::vector<int>& entries) {
        entries = {2};
        return true;
    };
    TImportFromClasses window(nullptr);
    testsupport::ModalScript modals;
    bool closed = false;
    modals.Then([&](testsupport::FormDriver& d) {
        d.Find<controls::TUiNotebook>("UiNotebook1").SetPageIndex(kImportStudentPage);
        Tick(d, "IndStudLB", {0, 1});
        fw::DeleteFile(t.geometryFile);
        d.Click("BitBtn1");
        closed = dynamic_cast<fw::TForm&>(d.Form()).ModalResult() != fw::mrNone;
        if (!closed) d.Click("CancelButton");
    });
    t.c->Modified = false;
    window.ShowImportForClass(*t.c);
    EXPECT_EQ(Messages(dialogs),
              (std::vector<std::string>{"Could not load class file Geometry", "Added 0 Students to your Gradebook!"}));
    EXPECT_TRUE(closed);
    EXPECT_EQ(data::StudentCount(*t.c), 3);
    EXPECT_FALSE(t.c->Modified);
}
// The question about a student already in the class names him as typed, "&" included.
TEST(ImportFromClasses, TheDuplicateQuestionNamesTheStudentAsTyped) {
    ImportSetup t;
    auto source = data::NewClassObject();
    data::InitNewClass(*source);
    while (data::StudentCount(*source) > 0) data::DeleteStudent(*source, 1);
    data::AddStudent(*source, true);
    data::SetStudentField(*source, 1, 1, "Bo & Al");
    data::SetStudentField(*t.c, 1, 1, "Bo & Al");

    TDupeStudForm dupe(nullptr);
    DupeStudForm = &dupe;
    TImportFromClasses window(nullptr);
    t.Bind(window);
    testsupport::ModalScript modals;
    std::string shown = "not asked";
    bool accelerator = true;
    modals.Then([&](testsupport::FormDriver& d) {
        const fw::TLabel& name = d.Find<fw::TLabel>("StudName");
        shown = name.DisplayText();
        accelerator = name.IsAccel(' ');
        d.Click("Button3");
    });
    window.ImportStudents(*source);
    DupeStudForm = nullptr;
    EXPECT_EQ(shown, "Bo & Al");
    EXPECT_FALSE(accelerator);
}

}  // namespace import_classes_test
