// The fifth stage of the teacher's year: the final grades read off each class's grade sheet;
// a report made in the report designer (a text with merge fields, the grade table and a chart
// of the class means), printed for the three classes and posted as web pages; a message to
// every parent; the lesson planner filled week by week for the term, with a lesson fetched
// from the partner site, and its month printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/road_helpers.h"
#include "app/year_road.h"
#include "controls/lookout_bar.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/ini_store.h"
#include "data/date_routines.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "lessons/event_editor.h"
#include "lessons/lesson_exchange.h"
#include "lessons/lessons_window.h"
#include "reports/object_editors.h"
#include "reports/object_inspector.h"
#include "reports/posted_report.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "shell/main_window.h"
#include "support/product_server.h"
#include "support/temp_folder.h"

namespace year_stage_reports {

using testsupport::FormDriver;

// The teacher puts a grid's current cell on a cell, as a click would.
void GoToCell(FormDriver& d, grid::TgdGrid& g, int col, int row) {
    d.Focus(g);
    g.SetCurrentDataCol(col);
    g.SetCurrentDataRow(row);
    d.ProcessMessages();
}

// Picks the line with that text from a row's list in the report designer's inspector.
void Choose(FormDriver& d, reports::TReportsForm& form, const std::string& row, const std::string& line) {
    reports::TObjectInspector& g = *form.ObjGrid;
    ASSERT_GT(g.RowOf(row), 0) << row;
    GoToCell(d, g, 2, g.RowOf(row));
    const auto lines = reports::InspectorChoices(form.State.Report, form.SelectedIndex(), form.Class(), row);
    const auto at = std::find(lines.begin(), lines.end(), line);
    ASSERT_NE(at, lines.end()) << line;
    g.DropDownCombo();
    d.ProcessMessages();
    ASSERT_TRUE(g.ComboDroppedDown());
    const int count = g.ActiveCombo()->ListGrid()->Rows();
    for (int k = 0; k < count; ++k) d.PressKey(fw::VK_UP);
    for (int k = 0; k < at - lines.begin(); ++k) d.PressKey(fw::VK_DOWN);
    d.PressKey(fw::VK_RETURN);
    d.ProcessMessages();
}

int IndexOf(fw::TStrings& items, const std::string& text) {
    for (int i = 0; i < items.Count(); ++i)
        if (items[i] == text) return i;
    return -1;
}

// The lines of the printed text that name the student (a wide table prints in bands, each
// band starting with the names).
std::vector<std::string> LinesWith(const std::string& text, const std::string& name) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(name);
        if (at == std::string::npos) continue;
        // "Ann Lee" must not be found inside "Hana Lee" or "Ann Leeds"; a page's first line
        // starts with its form feed.
        const bool startsWord = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\f';
        const size_t end = at + name.size();
        if (startsWord && (end == line.size() || line[end] == ' ')) out.push_back(line);
    }
    return out;
}

// The students of the class file who have a parent's e-mail address, in class order.
std::vector<std::string> StudentsWithParentAddress(const std::string& file) {
    data::TMemIniFile ini(file);
    auto c = data::NewClassObject();
    data::LoadClassFile(*c, ini);
    const int field = data::StudentFieldIndex(*c, "Parent Email Address");
    std::vector<std::string> out;
    for (int n = 1; n <= data::StudentCount(*c); ++n)
        if (field > 0 && !fw::Trim(data::GetStudentField(*c, field, n)).empty()) out.push_back(data::GetStudentField(*c, 1, n));
    return out;
}

// A lesson page on the partner site.
const char* const kPartnerLesson =
    "<html><body><h1>Photosynthesis</h1><p>Light, water and air become sugar in the leaf.</p></body></html>";

}  // namespace year_stage_reports

namespace yearroad {

void TeacherYear::ReportsMessagesAndLessons() {
    using namespace year_stage_reports;
    using shell::TheMainForm;
    ASSERT_NE(TheMainForm, nullptr);
    FormDriver main = Drive(*TheMainForm);
    Dialogs.SetAutoOk(true);
    const std::vector<std::string> classes = {kTypedClass, kImportedClass, kEnrolledClass};
    const size_t firstRequest = Server.RequestCount();
    std::vector<std::string> expectedPosts;

    // ---- the final grades as each class's grade sheet shows them ----
    std::map<std::string, std::map<std::string, std::string>> finals;
    ClickTab(main, shell::kPageGradebook);
    ASSERT_EQ(Items(TheMainForm->SelectGBookLB->Items()), classes);
    for (size_t k = 0; k < classes.size(); ++k) {
        main.ChooseItem("SelectGBookLB", static_cast<int>(k));
        main.Click("BitBtn8");
        Advance(0);
        gradebook::TStudentEditor& editor = *gradebook::StudentEditor;
        ASSERT_TRUE(editor.Visible()) << classes[k];
        CloseClassPlanner(editor);
        grid::TgdGrid& sheet = *editor.AllGrid;
        ASSERT_EQ(fw::VarToStr(sheet.GetCellValue(3, 1).Value()), "Final Grade");
        std::map<std::string, std::string>& grades = finals[classes[k]];
        for (int row = 2; row <= sheet.Rows(); ++row) {
            const std::string name = fw::VarToStr(sheet.GetCellValue(2, row).Value());
            const auto& names = Students[classes[k]];
            if (std::find(names.begin(), names.end(), name) != names.end())
                grades[name] = fw::VarToStr(sheet.GetCellValue(3, row).Value());
        }
        EXPECT_EQ(grades.size(), Students[classes[k]].size()) << classes[k];
        if (k == 0) Screenshot(editor, "year-grade-sheet");
        // Students with e-mail addresses but no web passwords yet: leaving the gradebook
        // offers to make and send them, and the teacher sends them.
        const bool passwordsPending = data::PendingStudentsHaveEmail(*editor.Class());
        // Parent notices still queued are offered last; the teacher keeps them for later.
        const bool notices = editor.Class()->AAEMPN > 0;
        if (passwordsPending) {
            expectedPosts.push_back("SENDEMAILS");
            Modals.Then([&, notices](FormDriver& f) {
                EXPECT_EQ(f.Form().ClassName(), "TSendEmailForm");
                Screenshot(f.Form(), "year-passwords");
                Modals.Then([&, notices](FormDriver& c) {
                    EXPECT_EQ(c.Form().ClassName(), "TConfirm");
                    c.Click("BitBtn1");
                    // The server's answer to the passwords is told, then comes the question.
                    if (notices) Dialogs.AnswerOk().Answer(fw::IDNO);
                });
                f.Click("OkButton");
            });
        } else if (notices) {
            Dialogs.Answer(fw::IDNO);
        }
        Drive(editor).Click("OkButton");
        Advance(0);
        ASSERT_TRUE(TheMainForm->Visible());
        if (passwordsPending) {
            // Every student's password went to the server with his message, and the class
            // file keeps them as sent.
            const testsupport::RecordedRequest sent = Server.LastRequest();
            EXPECT_EQ(sent.Mode, "SENDEMAILS");
            const auto& names = Students[classes[k]];
            for (const std::string& name : names)
                EXPECT_NE(sent.Field("SAVEPWU").find("\r" + name + "\r"), std::string::npos) << name;
            const std::string last = "STUD" + std::to_string(names.size());
            EXPECT_EQ(IniValues(Folder.File(ClassFiles[classes[k]]), {"STUD1/STWPB", last + "/STWPB"}), "2,2");
        }
    }

    // ---- the report, made in the designer ----
    ClickTab(main, shell::kPageReports);
    reports::TReportsForm& form = *reports::ReportsForm;
    const std::string reportPdf = Folder.File("year-report.pdf");
    // The new report asks which class it shows first.
    Modals.Then([&](FormDriver& s) {
        EXPECT_EQ(s.Form().ClassName(), "TSelectReport");
        EXPECT_EQ(s.Form().Caption(), "Select Class");
        EXPECT_EQ(Items(s.Find<fw::TListBox>("TestLB").Items()), classes);
        s.ChooseItem("TestLB", 0);
        s.Click("OkButton");
    });
    Modals.Then([&](FormDriver& d) {
        ASSERT_EQ(d.Form().ClassName(), "TReportsForm");
        EXPECT_EQ(Items(form.ViewClassLB->Items()), classes);

        // The page's heading: the class's and the teacher's names as merge fields.
        Modals.Then([&](FormDriver& t) {
            EXPECT_EQ(t.Form().Caption(), "Edit Text Object");
            auto& misc = t.Find<fw::TListBox>("TodaysDateLB");
            const int className = IndexOf(misc.Items(), "Class Name");
            const int teacher = IndexOf(misc.Items(), "John Doe");
            ASSERT_GE(className, 0) << testing::PrintToString(Items(misc.Items()));
            ASSERT_GE(teacher, 0) << testing::PrintToString(Items(misc.Items()));
            t.Focus("EditText");
            t.TypeKeys("Final grades of ");
            t.ChooseItem("TodaysDateLB", className);
            t.TypeKeys(", taught by ");
            t.ChooseItem("TodaysDateLB", teacher);
            Screenshot(t.Form(), "year-report-text");
            t.Click("OkButton");
        });
        d.ChooseItem("ObjectsCB", IndexOf(form.ObjectsCB->Items(), "Text"));
        d.Click("AddObject");
        Advance(0);
        ASSERT_EQ(form.State.Report.Objects.size(), 1u);
        EXPECT_EQ(form.State.Report.Objects[0].Content, "Final grades of <MISC:CLASS_NAME>, taught by <MISC:REG_NAME>");

        // The grade table and a chart of the class's mean on every assignment.
        d.ChooseItem("ObjectsCB", IndexOf(form.ObjectsCB->Items(), "GradeBook"));
        d.Click("AddObject");
        Advance(0);
        d.ChooseItem("ObjectsCB", IndexOf(form.ObjectsCB->Items(), "Chart"));
        d.Click("AddObject");
        Advance(0);
        ASSERT_EQ(form.State.Report.Objects.size(), 3u);
        ASSERT_EQ(form.SelectedIndex(), 2);
        Choose(d, form, "HorzData", "Class Exam");
        Choose(d, form, "VertData", "Mean");
        GoToCell(d, *form.ObjGrid, 2, form.ObjGrid->RowOf("Caption"));
        d.TypeKeys("Class means");
        d.PressKey(fw::VK_DOWN);
        Advance(0);
        EXPECT_EQ(form.State.Report.Objects[2].Content, "Class means");

        // One page per class, named.
        form.SelectObject(-1);
        Advance(0);
        ASSERT_EQ(form.ObjGrid->Heading(), "Report Options");
        Choose(d, form, "Data/Page", "None");
        GoToCell(d, *form.ObjGrid, 2, form.ObjGrid->RowOf("Name"));
        d.TypeKeys("Year Grades");
        d.PressKey(fw::VK_DOWN);
        Advance(0);
        EXPECT_EQ(d.Form().Caption(), "Report - Year Grades");
        EXPECT_EQ(form.ObjList->Items()[0], "Year Grades");
        Screenshot(d.Form(), "year-report-designer");

        // Printed for the three classes.
        fw::Printer().SetFileName(reportPdf);
        TickClasses({0, 1, 2});
        Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
        d.Click("PrintHardCopy");
        Advance(0);
        ASSERT_TRUE(fw::FileExists(reportPdf));
        if (PdfToolsPresent()) PdfSnapshot(reportPdf, "year-report-printed");

        // Posted as web pages for the three classes, in one post.
        const size_t posts = Server.RequestCount();
        TickClasses({0, 1, 2});
        d.Click("PostReportButton");
        Advance(0);
        ASSERT_EQ(Server.RequestCount(), posts + 1);
        const testsupport::RecordedRequest post = Server.LastRequest();
        EXPECT_EQ(post.Mode, "POSTHTML");
        const auto pages = reportstest::SplitPostedReport(reportstest::RestoreServerMarks(post.Field("POSTREPORT")));
        ASSERT_EQ(pages.size(), 3u);
        for (size_t k = 0; k < pages.size(); ++k) {
            EXPECT_NE(pages[k].Page.find("Final grades of " + classes[k]), std::string::npos) << classes[k];
            for (const std::string& name : Students[classes[k]]) {
                // The page is HTML: a name's quotes and ampersands stand as entities there.
                std::string html;
                for (char c : name) html += c == '"' ? std::string("&quot;") : c == '&' ? std::string("&amp;") : std::string(1, c);
                EXPECT_NE(pages[k].Page.find(html), std::string::npos) << classes[k] << ": " << name;
            }
        }

        // Closing saves it.
        Dialogs.Answer(fw::mrYes);
        d.Form().Close();
    });
    main.Click("NewReport");
    Advance(0);
    ASSERT_TRUE(TheMainForm->Visible());
    EXPECT_GE(data::FindIndexEntryByName(data::ReportsIndex, "Year Grades"), 1);

    // Every student's name and final grade, as the grade sheet shows them, on one line of the
    // class's page (the final grade closes the table's last band).
    const std::string printed = PdfToolsPresent() ? PdfText(reportPdf) : std::string();
    for (const std::string& c : classes) {
        if (printed.empty()) break;
        EXPECT_NE(printed.find("Final grades of " + c + ", taught by John Doe"), std::string::npos) << c;
        for (const auto& [name, grade] : finals[c]) {
            const std::vector<std::string> lines = LinesWith(printed, name);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.size() > grade.size() && l.substr(l.size() - grade.size() - 1) == " " + grade; }))
                << c << ": " << name << " " << grade << "\n" << testing::PrintToString(lines);
        }
    }
    if (!printed.empty()) {
        EXPECT_NE(printed.find("Class means"), std::string::npos);
    }

    // ---- a message to every parent of the three classes ----
    controls::TUiLookOutBar& bar = *TheMainForm->UiLookOutBar1;
    bar.SetActiveFolder(0);
    Advance(0);
    int x = 0, y = 0;
    ASSERT_TRUE(approad::PointOnItem(bar, 0, x, y));
    std::vector<std::string> recipients;
    Modals.Then([&](FormDriver& f) {
        EXPECT_EQ(f.Form().ClassName(), "TSendEmailForm");
        auto& list = f.Find<fw::TCheckListBox>("SelectClassLB");
        EXPECT_EQ(Items(list.Items()), classes);
        for (int line = 0; line < 3; ++line) list.SetChecked(line, true);
        auto& people = f.Find<fw::TCheckListBox>("PeopleSelect");
        people.SetChecked(0, false);
        people.SetChecked(1, true);
        f.Focus("Subject");
        f.TypeKeys("Report cards");
        f.Focus("MsgMemo");
        f.TypeKeys("Dear parent of ");
        f.ChooseItem("FieldsLB", 0);
        f.TypeKeys(", the report cards are on line.");
        Screenshot(f.Form(), "year-message");
        Modals.Then([&](FormDriver& c) {
            EXPECT_EQ(c.Form().ClassName(), "TConfirm");
            recipients = Items(c.Find<fw::TListBox>("ListBox1").Items());
            c.Click("BitBtn1");
        });
        f.Click("OkButton");
    });
    const size_t beforeMail = Server.RequestCount();
    main.ClickAt(bar, x, y);
    Advance(0);
    ASSERT_EQ(Server.RequestCount(), beforeMail + 1);
    const testsupport::RecordedRequest mail = Server.LastRequest();
    EXPECT_EQ(mail.Mode, "SENDEMAILS");
    const std::string letters = mail.Field("SENDEMAILS");
    size_t parents = 0;
    for (const std::string& c : classes)
        for (const std::string& name : StudentsWithParentAddress(Folder.File(ClassFiles[c]))) {
            ++parents;
            EXPECT_NE(std::find(recipients.begin(), recipients.end(), name + "'s Parent"), recipients.end()) << name;
            EXPECT_NE(letters.find("\rReport cards\rDear parent of " + name + ", the report cards are on line.\r"),
                      std::string::npos)
                << name;
        }
    EXPECT_GT(parents, 0u);
    EXPECT_EQ(recipients.size(), parents);
    EXPECT_EQ(static_cast<size_t>(std::count(letters.begin(), letters.end(), '\x08')), parents);

    // ---- the lesson planner, filled for the weeks of the term ----
    testsupport::ProductServer partner;
    ASSERT_TRUE(partner.Start());
    setenv("TALLIBAR_PARTNER_SITE", partner.BaseUrl().c_str(), 1);
    partner.SetHandler([&partner](const testsupport::RecordedRequest& r) {
        testsupport::ScriptedReply reply;
        if (r.Method == "GET") reply.Body = kPartnerLesson;
        else reply.Body = std::string(lessons::kLessonUrlMarker) + partner.BaseUrl() + "/lessons/41.html" +
                          lessons::kLessonUrlEnd;
        return reply;
    });
    const int today = data::TodayDayNumber();
    constexpr int kWeeks = 8;
    const std::string monthPdf = Folder.File("year-month.pdf");
    std::string monthText;
    ClickTab(main, shell::kPageLessons);
    Modals.Then([&](FormDriver& p) {
        lessons::TLessons& planner = *lessons::Lessons;
        planner.LessonName->SetText("");
        p.Focus("LessonName");
        p.TypeKeys("Fall Term");
        // One lesson a week from today to the end of the fall term, each on its day picked in
        // the month view.
        for (int w = 0; w < kWeeks; ++w) {
            int day = 0, month = 0, year = 0;
            data::DayNumberToDMY(today + 7 * w, day, month, year);
            if (planner.ShownYear() != year) p.ChooseItem("YearLB", IndexOf(planner.YearLB->Items(), std::to_string(year)));
            if (planner.ShownMonth() != month) p.ChooseItem("MonthLB", month - 1);
            Advance(0);
            ASSERT_EQ(planner.ShownMonth(), month);
            if (planner.SelectedDay() != day) {
                bool found = false;
                for (int cy = 0; cy < planner.Calendar->Height() && !found; cy += 4)
                    for (int cx = 0; cx < planner.Calendar->Width() && !found; cx += 4)
                        if (planner.DayAtPoint(cx, cy) == day) {
                            p.ClickAt(*planner.Calendar, cx + 2, cy + 2);
                            found = true;
                        }
                ASSERT_TRUE(found) << day;
                Advance(0);
            }
            ASSERT_EQ(planner.SelectedDay(), day);
            Modals.Then([w](FormDriver& e) {
                EXPECT_EQ(e.Form().ClassName(), "TLessonsObj");
                e.Focus("Descr");
                e.TypeKeys("Week " + std::to_string(w + 1) + " lesson");
                e.Click("OkButton");
            });
            fw::SetRandSeed(0);  // no tip about sharing when the editor's OK is pressed
            p.Click("AddEvent");
            Advance(0);
        }
        ASSERT_EQ(planner.Planner().Events.size(), static_cast<size_t>(kWeeks));

        // A lesson fetched from the partner site, on the last week's day.
        Dialogs.AnswerOk().AnswerText("41");
        Modals.Then([&](FormDriver& e) {
            lessons::TLessonsObj& editor = *lessons::LessonsObj;
            EXPECT_EQ(editor.FieldForm->Text(), "import from Zentavio");
            ASSERT_FALSE(editor.FieldEditors().empty());
            EXPECT_NE(editor.FieldText(0).find("Light, water and air"), std::string::npos);
            e.Focus("Descr");
            e.TypeKeys("Photosynthesis from the partner");
            Screenshot(editor, "year-imported-lesson");
            e.Click("OkButton");
        });
        p.Click("CancelButton");
        Advance(0);
        ASSERT_EQ(planner.Planner().Events.size(), static_cast<size_t>(kWeeks + 1));

        // Back to this month, printed.
        int day = 0, month = 0, year = 0;
        data::DayNumberToDMY(today, day, month, year);
        p.ChooseItem("YearLB", IndexOf(planner.YearLB->Items(), std::to_string(year)));
        p.ChooseItem("MonthLB", month - 1);
        Advance(0);
        Screenshot(planner, "year-planner-month");
        p.Click("PrintMonth");
        Advance(0);
        ASSERT_TRUE(form.Visible()) << testing::PrintToString(Messages());
        EXPECT_EQ(form.Caption(), "Report - Lesson Plan");
        FormDriver r = Drive(form);
        fw::Printer().SetFileName(monthPdf);
        Dialogs.AnswerPrinterSetup(fw::TPrinterSetupRequest{});
        r.Click("PrintCurrent");
        Advance(0);
        ASSERT_TRUE(fw::FileExists(monthPdf));
        if (PdfToolsPresent()) {
            PdfSnapshot(monthPdf, "year-month-printed");
            monthText = PdfText(monthPdf);
        }
        if (reports::IsReportModified(form.State.Report)) Dialogs.Answer(fw::mrNo);
        form.Close();
        Advance(0);
        EXPECT_TRUE(planner.Visible());
        p.Click("OkButton");
    });
    main.Click("NewLessons");
    Advance(0);
    unsetenv("TALLIBAR_PARTNER_SITE");
    ASSERT_TRUE(TheMainForm->Visible());

    // The partner was asked for lesson 41 and its page fetched; nothing of it went to the
    // product server.
    ASSERT_EQ(partner.RequestCount(), 2u);
    EXPECT_EQ(partner.RequestAt(0).Body, "FORMMODE=GETURL&LNO=41&J=J");
    EXPECT_EQ(partner.RequestAt(1).Method, "GET");
    // The month's page holds the lessons of its weeks under their days.
    int day = 0, month = 0, year = 0;
    data::DayNumberToDMY(today, day, month, year);
    const std::string monthName = fw::FormatSettings().LongMonthNames[static_cast<size_t>(month - 1)];
    for (int w = 0; w < kWeeks && !monthText.empty(); ++w) {
        int d = 0, m = 0, yr = 0;
        data::DayNumberToDMY(today + 7 * w, d, m, yr);
        const std::string lesson = "Week " + std::to_string(w + 1) + " lesson";
        if (m == month) {
            EXPECT_NE(monthText.find(monthName + " " + std::to_string(d)), std::string::npos) << monthText;
            EXPECT_NE(monthText.find(lesson), std::string::npos) << lesson << "\n" << monthText;
        } else {
            EXPECT_EQ(monthText.find(lesson), std::string::npos) << lesson;
        }
    }
    // The planner's file, read by another program, holds every lesson.
    const std::string plannerFile = Folder.File("LESSONS/FALLTERM.LSN");
    ASSERT_TRUE(fw::FileExists(plannerFile));
    EXPECT_EQ(IniValues(plannerFile, {"Lesson/NumL", "Lesson/LNAME"}), std::to_string(kWeeks + 1) + ",Fall Term");
    Screenshot(*TheMainForm, "year-after-stage-5");
    // The product server took the passwords (when they were sent), the report's post and the
    // message, each once, in order.
    expectedPosts.insert(expectedPosts.end(), {"POSTHTML", "SENDEMAILS"});
    std::vector<std::string> modes;
    for (size_t k = firstRequest; k < Server.RequestCount(); ++k) modes.push_back(Server.RequestAt(k).Mode);
    EXPECT_EQ(modes, expectedPosts);
}

}  // namespace yearroad
