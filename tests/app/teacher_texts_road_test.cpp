// The teacher's own texts keep an "&" as typed in every window. The road starts on a program
// folder (tests/fixtures/app/ampersands) where every text the teacher names holds an "&": the
// teacher's own name and log-on name; the class, its course, terms, categories, assignments and
// attendance codes, its students and their fields, a team set and a seating chart; the test, its
// sections and the field it asks for; the report, the driver, the lesson planner, its lesson
// form and the form's fields; the grade scale. The teacher opens every window and every page of
// the program, as a teacher does, and after each step every window that shows is read control by
// control: every caption, label, button, check box, radio button, group box, panel, tab, grid
// heading and menu item as it shows, its accelerator resolved ("&&" one "&", a single "&" left
// out and the letter after it underlined), and every list, edit, grid cell, look-out bar and
// title as it shows. None may show an accelerator made from a teacher's text, nor a teacher's
// "&" doubled, and every text must have shown as typed somewhere. On the way the teacher renames
// an attendance code "Late & Excused" and posts the handed-in exam to the gradebook; the class
// file keeps the texts as typed. The table of the places each text showed in and of the windows
// read is printed at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "framework/core/variant.h"
#include "framework/widgets/application.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/attendance_page.h"
#include "gradebook/import_from_classes.h"
#include "gradebook/schart_form.h"
#include "gradebook/student_editor.h"
#include "gradebook/team_mgm.h"
#include "grid/datagrid/data_grid.h"
#include "lessons/event_editor.h"
#include "lessons/lessons_window.h"
#include "reports/object_editors.h"
#include "reports/reports_form.h"
#include "richtext/editor/component/rich_text.h"
#include "shell/html_message.h"
#include "shell/main_window.h"
#include "shell/program_main.h"
#include "shell/proxy_dialog.h"
#include "shell/save_on_server.h"
#include "shell/status_dialog.h"
#include "support/temp_folder.h"

namespace teacher_texts_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

// The texts the teacher named in the program folder, each with an "&" (the code "Late &
// Excused" is typed on the way).
struct TTeacherText {
    const char* What;
    const char* Text;
};
constexpr TTeacherText kTexts[] = {
    {"teacher", "Pat & Sam Rivera"},
    {"teacher's log-on name", "PAT & SAM"},
    {"class", "Art & Music"},
    {"class comment", "Room 1 & 2"},
    {"course id", "ART & MUS 101"},
    {"course description", "Paint & Sing"},
    {"term", "Fall & Winter"},
    {"term", "Spring & Summer"},
    {"category", "Tests & Exams"},
    {"category", "Labs & Homework"},
    {"assignment", "Q&A"},
    {"assignment", "Lab & Report"},
    {"assignment", "Quiz & Review"},
    {"attendance code", "Sick & Home"},
    {"attendance code", "Late & Excused"},
    {"student", "Ann & Bo Lee"},
    {"student", "Cy & Di Chan"},
    {"student field", "Phone & Fax"},
    {"student field's value", "555 & 556"},
    {"team set", "Reds & Blues"},
    {"seating chart", "Rows & Pairs"},
    {"grade scale", "Pass & Merit"},
    {"test", "Rocks & Minerals"},
    {"test category", "Earth & Space"},
    {"section", "Reading & Writing"},
    {"section", "Essays & Sums"},
    {"exam field", "Name & Period"},
    {"report", "Marks & Notes"},
    {"report comment", "Parents & Pupils"},
    {"driver", "Scores & IDs"},
    {"lesson planner", "Plans & Notes"},
    {"lesson form", "Lab & Field Form"},
    {"lesson form field", "Goals & Aims"},
    {"lesson form field", "Tools & Parts"},
};

// A text as a control that reads "&" as the mark of its accelerator shows it: "&&" is one
// "&"; a single "&" is left out and the character after it is underlined (marked).
struct TShown {
    std::string Text;
    std::vector<size_t> Marked;
};
TShown ResolveAccelerators(const std::string& raw) {
    TShown shown;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            shown.Text += raw[i];
        } else if (i + 1 < raw.size() && raw[i + 1] == '&') {
            shown.Text += '&';
            ++i;
        } else if (i + 1 < raw.size()) {
            shown.Marked.push_back(shown.Text.size());
        }
    }
    return shown;
}

// The teacher's text whose "&" was taken for the mark of the character at `marked` of the
// shown text: the letters before its "&" stand just before that character and the one after
// its "&" is that character. Null when the mark is none of the teacher's.
const TTeacherText* TeacherMark(const std::string& shown, size_t marked) {
    if (marked >= shown.size()) return nullptr;
    for (const TTeacherText& t : kTexts) {
        const std::string text = t.Text;
        for (size_t amp = text.find('&'); amp != std::string::npos; amp = text.find('&', amp + 1)) {
            if (amp + 1 >= text.size() || text[amp + 1] == '&') continue;
            const size_t before = std::min<size_t>(amp, 4);
            if (before == 0 || marked < before) continue;
            if (shown.compare(marked - before, before, text, amp - before, before) == 0 && shown[marked] == text[amp + 1])
                return &t;
        }
    }
    return nullptr;
}

// The teacher's text shown with its "&" left out, as a control that marks an accelerator
// shows it; null when the shown text holds none.
const TTeacherText* TeacherTextLosingItsAmpersand(const std::string& shown) {
    for (const TTeacherText& t : kTexts) {
        std::string lost;
        for (const char c : std::string(t.Text))
            if (c != '&') lost += c;
        if (shown.find(lost) != std::string::npos && shown.find(t.Text) == std::string::npos) return &t;
    }
    return nullptr;
}

// Reads every window that shows, control by control and menu item by menu item.
class TCaptionSweep {
public:
    // Every window of the program that shows now.
    void Windows(const std::string& when) {
        for (int i = 0; i < fw::Screen->FormCount(); ++i)
            if (fw::Screen->Forms(i)->Visible()) Window(*fw::Screen->Forms(i), when);
    }
    // One window, shown or about to show.
    void Window(fw::TCustomForm& form, const std::string& when) {
        fw::EnsureApplication()->ProcessMessages();
        when_ = when;
        form_ = form.ClassName();
        Swept.insert(form_);
        Content(form.Caption(), "title");
        for (int i = 0; i < form.ControlCount(); ++i) Walk(*form.Controls(i));
        Menus(form);
    }

    // Each control that showed an accelerator made from a teacher's text, by the control and
    // the text: "when: window.control (class) shows ...", the first time it was read so.
    std::map<std::string, std::string> Faults;
    // Teacher's text to the places it showed in as typed: "window.control (kind)".
    std::map<std::string, std::set<std::string>> Seen;
    // The windows read, by class name.
    std::set<std::string> Swept;

private:
    void Walk(fw::TControl& c) {
        // Every page of a notebook is read with its tab, not only the one in front.
        auto* page = dynamic_cast<controls::TUiTabPage*>(&c);
        if (page ? !page->PageVisible() : !c.Visible()) return;
        Read(c);
        if (auto* w = dynamic_cast<fw::TWinControl*>(&c))
            for (int i = 0; i < w->ControlCount(); ++i) Walk(*w->Controls(i));
    }

    std::string Who(const fw::TControl& c) const { return form_ + "." + c.Name() + " (" + c.ClassName() + ")"; }

    void Read(fw::TControl& c) {
        const std::string who = Who(c);
        if (auto* e = dynamic_cast<fw::TCustomEdit*>(&c)) return Content(e->Text(), who);
        if (auto* l = dynamic_cast<fw::TCustomListBox*>(&c)) {
            for (int i = 0; i < l->Items().Count(); ++i) Content(l->Items()[i], who);
            return;
        }
        if (auto* b = dynamic_cast<fw::TComboBox*>(&c)) {
            for (int i = 0; i < b->Items().Count(); ++i) Content(b->Items()[i], who);
            return Content(b->Text(), who);
        }
        if (auto* g = dynamic_cast<grid::TgdGrid*>(&c)) return Grid(*g, who);
        if (auto* bar = dynamic_cast<controls::TUiLookOutBar*>(&c)) {
            // The bar draws its folders' and items' captions as they are, marking nothing.
            for (int f = 0; f < bar->GetFolderCount(); ++f) {
                controls::TUiLookOutFolder* folder = bar->GetFolder(f);
                Content(folder->Caption(), who);
                for (int i = 0; i < folder->GetItemCount(); ++i) Content(folder->GetItem(i)->Caption(), who);
            }
            return;
        }
        if (auto* book = dynamic_cast<controls::TUiNotebook*>(&c)) {
            for (int i = 0; i < book->GetPageCount(); ++i)
                if (book->GetPage(i)->PageVisible()) Caption(book->GetPage(i)->Caption(), who + " tab");
            return;
        }
        // A page's caption is its tab, read with the notebook; rich text is the teacher's own.
        if (dynamic_cast<controls::TUiTabPage*>(&c) || dynamic_cast<richtext::TRtCustomRichText*>(&c)) return;
        const std::string raw = c.Caption();
        if (raw.empty()) return;
        if (auto* label = dynamic_cast<fw::TLabel*>(&c); label && !label->ShowAccelChar()) return Content(raw, who);
        Caption(raw, who);
    }

    // A grid's headings mark accelerators (the heading keeps the place of the first one); its
    // cells show their text as it is.
    void Grid(grid::TgdGrid& g, const std::string& who) {
        for (int col = 1; col <= g.Cols(); ++col) {
            grid::TgdCol* column = g.GetCol(col);
            if (!column || !column->Visible() || !g.HeadingOn()) continue;
            TShown shown{column->Heading(), {}};
            if (column->AcceleratorPos() > 0) shown.Marked.push_back(static_cast<size_t>(column->AcceleratorPos() - 1));
            Shown(shown, column->Heading(), who + " heading");
        }
        for (int row = 1; row <= g.Rows(); ++row)
            for (int col = 1; col <= g.Cols(); ++col) Content(fw::VarToStr(g.GetCellValue(col, row).Value()), who);
    }

    void Menus(fw::TComponent& owner) {
        for (int i = 0; i < owner.ComponentCount(); ++i) {
            fw::TComponent* c = owner.Components(i);
            if (auto* menu = dynamic_cast<fw::TMenu*>(c)) MenuItems(*menu->Items(), form_ + "." + menu->Name());
            else if (!dynamic_cast<fw::TCustomForm*>(c)) Menus(*c);
        }
    }
    void MenuItems(fw::TMenuItem& parent, const std::string& who) {
        for (int i = 0; i < parent.Count(); ++i) {
            fw::TMenuItem& item = *parent.Items(i);
            if (!item.Visible() || item.IsLine()) continue;
            Caption(item.Caption(), who + " item " + item.Name());
            MenuItems(item, who);
        }
    }

    void Caption(const std::string& raw, const std::string& who) { Shown(ResolveAccelerators(raw), raw, who); }

    void Shown(const TShown& shown, const std::string& raw, const std::string& who) {
        Content(shown.Text, who);
        const TTeacherText* lost = nullptr;
        for (const size_t marked : shown.Marked)
            if (!lost) lost = TeacherMark(shown.Text, marked);
        if (!lost) lost = TeacherTextLosingItsAmpersand(shown.Text);
        if (lost)
            Faults.try_emplace(who + " " + raw, when_ + ": " + who + " shows \"" + shown.Text + "\" for \"" + raw +
                                                    "\": the \"&\" of the " + lost->What + " \"" + lost->Text +
                                                    "\" marks an accelerator");
    }

    // A text shown as it is: each teacher's text in it is seen there; one shown with its "&"
    // doubled (the mark for a control that reads "&" given to one that does not) is a fault too.
    void Content(const std::string& text, const std::string& who) {
        if (text.find('&') == std::string::npos) return;
        for (const TTeacherText& t : kTexts) {
            const std::string typed = t.Text, doubled = approad::Replaced(typed, "&", "&&");
            if (text.find(doubled) != std::string::npos)
                Faults.try_emplace(who + " " + text, when_ + ": " + who + " shows \"" + text + "\": the \"&\" of the " +
                                                         t.What + " \"" + typed + "\" shows twice");
            else if (text.find(typed) != std::string::npos)
                Seen[typed].insert(who);
        }
    }

    std::string when_, form_;
};

class TeacherTextsRoad : public AppRoad {
protected:
    TeacherTextsRoad() {
        Seed("ampersands");
        Setting("WR", "1");
        Setting("WN", "PAT & SAM");
        Setting("WP", "SECRET");
        Setting("CLASSID", "17");
        Setting("LBAKUD", StoredDate(0));
        // The class's terms and attendance near today, and the planner's lesson today.
        const std::string classFile = Folder.File("GBOOKS/ARTMUSIC.CSF");
        testsupport::WriteFile(classFile, approad::ClassNearToday(testsupport::ReadFile(classFile),
                                                                  [this](int days) { return StoredDate(days); }));
        const std::string planner = Folder.File("LESSONS/PLANS.LSN");
        testsupport::WriteFile(planner, approad::Replaced(testsupport::ReadFile(planner), "09-10-2026", StoredDate(0)));
    }
    ~TeacherTextsRoad() override {
        std::cout << "teacher's text | where it showed as typed\n";
        for (const TTeacherText& t : kTexts) {
            std::cout << t.What << " \"" << t.Text << "\" |";
            for (const std::string& where : Sweep.Seen[t.Text]) std::cout << " " << where << ";";
            std::cout << "\n";
        }
        std::cout << "windows read:";
        for (const std::string& form : Sweep.Swept) std::cout << " " << form;
        std::cout << "\n";
    }

    // Every window that shows, read after the step `when`.
    void Read(const std::string& when) {
        Advance(0);
        Sweep.Windows(when);
    }
    // The modal window the last step opened.
    void Opened(const std::string& form) {
        ASSERT_FALSE(Modals.FormsShown().empty());
        EXPECT_EQ(Modals.FormsShown().back(), form);
    }
    // The teacher closes a modal window with its Cancel button, or with its OK button when it
    // has none.
    static void CloseModal(testsupport::FormDriver& f) {
        auto* cancel = dynamic_cast<fw::TControl*>(f.Form().FindComponent("CancelButton"));
        f.Click(cancel && cancel->Visible() ? "CancelButton" : "OkButton");
    }

    TCaptionSweep Sweep;
};

// The column a grid heads with the text, 0 when none does.
int HeadedBy(grid::TgdGrid& g, const std::string& heading) {
    for (int col = 1; col <= g.Cols(); ++col)
        if (g.GetCol(col)->Heading() == heading) return col;
    return 0;
}

}  // namespace

TEST_F(TeacherTextsRoad, EveryTextWithAnAmpersandShowsAsTypedInEveryWindow) {
    const std::string classFile = Folder.File("GBOOKS/ARTMUSIC.CSF");
    Run([&] {
        // Each modal window is read as it opens, before the teacher answers it.
        Modals.Watch = [this](fw::TCustomForm& f) { Sweep.Window(f, "opening " + f.ClassName()); };
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        Read("start");

        // The main window, page by page, the first document of each list chosen.
        for (int page = 0; page < shell::kMainPageCount; ++page) {
            if (!TheMainForm->UiNotebook1->GetPage(page)->PageVisible()) continue;
            ClickTab(main, page);
            Read("main window page " + std::to_string(page));
        }
        const struct {
            int Page;
            const char* List;
        } lists[] = {{shell::kPageExams, "SelectExamLB"},       {shell::kPageGradedExams, "SelectGradedExamLB"},
                     {shell::kPageGradebook, "SelectGBookLB"}, {shell::kPageReports, "SelectReportLB"},
                     {shell::kPageLessons, "SelectLessonsLB"}};
        for (const auto& l : lists) {
            ClickTab(main, l.Page);
            if (main.Find<fw::TListBox>(l.List).Items().Count() > 0) main.ChooseItem(l.List, 0);
            Read(std::string("main window, first line of ") + l.List);
        }
        Screenshot(*TheMainForm, "main-window");

        // ---- the gradebook ----
        {
            gradebook::TStudentEditor* opened = OpenFirstClass(main);
            ASSERT_NE(opened, nullptr);
            gradebook::TStudentEditor& editor = *opened;
            Read("class opened with its planner");
            CloseClassPlanner(editor);
            testsupport::FormDriver d = Drive(editor);
            for (int page = gradebook::kPageGradeSheet; page <= gradebook::kPageOptions; ++page) {
                ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, page)) << page;
                Read("gradebook page " + std::to_string(page));
            }
            // The look-out bar's folders: the class's and one per term.
            for (int folder = 0; folder < editor.LBar->GetFolderCount(); ++folder) {
                editor.LBar->SetActiveFolder(folder);
                Read("gradebook folder " + std::to_string(folder));
            }
            editor.LBar->SetActiveFolder(0);

            // Statistics: the first assignment, "Q&A", heads its block as typed.
            ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageAnalyze));
            grid::TgdGrid& stats = *editor.TestGrid;
            const int qa = HeadedBy(stats, "Q&A");
            EXPECT_GT(qa, 1) << "no block headed Q&A";
            if (qa > 0) {
                EXPECT_EQ(stats.GetCol(qa)->AcceleratorPos(), 0);
            }
            Screenshot(editor, "statistics");

            // Grading method: each assignment chosen names its button.
            ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageGradingMethod));
            for (int i = 0; i < editor.NumStudentsCounters->Items().Count(); ++i) {
                d.ChooseItem("NumStudentsCounters", i);
                Read("grading method for line " + std::to_string(i));
            }
            Screenshot(editor, "grading-method");

            // Attendance: each term chosen; then the code "Excused" becomes "Late & Excused":
            // Home, the new words typed before it, Enter.
            ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageAttendance));
            gradebook::TAttendancePage& attendance = editor.AttendancePage();
            for (int term = 0; term < attendance.AttndTermLB->Items().Count(); ++term) {
                d.ChooseItem("AttndTermLB", term);
                Read("attendance of term " + std::to_string(term));
                Screenshot(editor, "attendance-term-" + std::to_string(term));
            }
            d.ChooseItem("AttndTermLB", 0);
            Advance(0);
            grid::TgdGrid& codes = *attendance.AttndCodes;
            ASSERT_EQ(yearroad::CellValue(codes, 1, 3), "Excused");
            yearroad::ClickCell(d, codes, 1, 3);
            d.PressKey(fw::VK_HOME);
            d.TypeKeys("Late & ");
            d.PressKey(fw::VK_RETURN);
            Advance(0);
            ASSERT_EQ(editor.Class()->AttendanceCodeNames[2], "Late & Excused");
            // The fall's sheet stands at its latest day, its codes' columns scrolled out of
            // view; the spring term, not begun yet, shows them beside the names.
            d.ChooseItem("AttndTermLB", 1);
            Advance(0);
            ASSERT_EQ(attendance.AttndTermLB->ItemIndex(), 1);
            grid::TgdGrid& sheet = *attendance.AttndGrid;
            const int late = HeadedBy(sheet, "Late & Excused");
            EXPECT_GT(late, 1) << "no column headed Late & Excused";
            if (late > 0) {
                EXPECT_EQ(sheet.GetCol(late)->AcceleratorPos(), 0);
            }
            Read("attendance code typed");
            Screenshot(editor, "attendance-code-typed");

            // The student page, each student in turn, and the notes of the first.
            ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageStudent));
            Read("student page, first student");
            d.Click("NextB");
            Read("student page, second student");
            d.Click("PrevB");
            Modals.Then([](testsupport::FormDriver& f) { CloseModal(f); });
            d.Click("EditAddDel");
            Read("student notes closed");
            Opened("TEditMemos");
            Modals.Then([this](testsupport::FormDriver& f) {
                Screenshot(f.Form(), "message-to-student");
                CloseModal(f);
            });
            d.Click("UiSpeedButton1");
            Read("message to the student closed");
            Opened("TSendEmailForm");
            Screenshot(editor, "student-page");

            // Team management.
            Modals.Then([this](testsupport::FormDriver& f) {
                Screenshot(f.Form(), "teams");
                f.Click("OkButton");
            });
            d.Click("TeamButton");
            Read("teams closed");
            Opened("TTeamMgm");

            // The seating chart, its options and its reseating, and a student changed by hand.
            Modals.Then([this](testsupport::FormDriver& f) {
                gradebook::TSChartForm& chart = dynamic_cast<gradebook::TSChartForm&>(f.Form());
                f.ProcessMessages();
                Sweep.Window(chart, "seating chart");
                Screenshot(chart, "seating-chart");
                Modals.Then([](testsupport::FormDriver& o) { CloseModal(o); });
                chart.NewChart1->Click();
                Modals.Then([](testsupport::FormDriver& o) { CloseModal(o); });
                chart.ReseatAll1->Click();
                f.ProcessMessages();
                chart.SelectSeat(1);
                chart.ChangeStudent1->Click();
                f.ProcessMessages();
                Sweep.Window(chart, "seating chart, changing the student on a seat");
                Screenshot(chart, "seating-chart-change-student");
                f.Click("Stopbut");
                chart.Exit1->Click();
            });
            ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageGradeSheet));
            editor.LBar->SetActiveFolder(0);
            Advance(2000);  // the folder change may animate
            int x = 0, y = 0;
            ASSERT_TRUE(approad::PointOnItem(*editor.LBar, 2, x, y));
            d.ClickAt(*editor.LBar, x, y);
            Read("seating chart closed");
            Opened("TSChartReseat");

            // "Save Changes and Return to Main Menu".
            d.Click("OkButton");
            Advance(0);
            EXPECT_FALSE(editor.Visible());
        }

        // ---- the test editor ----
        {
            ClickTab(main, shell::kPageExams);
            exams::TEditTest* opened = OpenTest(main, 0);
            ASSERT_NE(opened, nullptr);
            exams::TEditTest& editor = *opened;
            testsupport::FormDriver e = Drive(editor);
            Read("test opened");
            Screenshot(editor, "test-editor");
            Modals.Then([this](testsupport::FormDriver& f) {
                Screenshot(f.Form(), "test-options");
                CloseModal(f);
            });
            e.Click("TestOptions");
            // Each section opened for editing, then its first question.
            for (int s = 1; s <= 2; ++s) {
                data::SectionAt(s)->Selected = 1;
                editor.UpdateEditButtons();
                Modals.Then([](testsupport::FormDriver& f) { CloseModal(f); });
                e.Click("EditQuestionB");
                data::SectionAt(s)->Selected = 0;
                data::QuestionAt(s, 1)->Selected = 1;
                editor.UpdateEditButtons();
                Modals.Then([](testsupport::FormDriver& f) { CloseModal(f); });
                e.Click("EditQuestionB");
                data::QuestionAt(s, 1)->Selected = 0;
                editor.UpdateEditButtons();
            }
            Dialogs.AnswerPrinterSetup({});
            Modals.Then([](testsupport::FormDriver& f) { CloseModal(f); });
            e.Click("PrintItOut");
            Read("test editor's windows closed");
            Opened("TPrintOptions");
            editor.Close();
            Advance(0);
        }
        // ---- the handed-in exam, graded and posted to the gradebook ----
        {
            ClickTab(main, shell::kPageGradedExams);
            main.ChooseItem("SelectGradedExamLB", 0);
            Modals.Then([this](testsupport::FormDriver& view) {
                auto& grading = dynamic_cast<exams::TEditTest&>(view.Form());
                Sweep.Window(grading, "grading view");
                if (grading.FirstFieldLB->Items().Count() > 1) view.ChooseItem("FirstFieldLB", 1);
                Sweep.Window(grading, "grading view, the handed-in exam");
                Screenshot(grading, "grading-view");
                Modals.Then([](testsupport::FormDriver& post) {
                    post.Find<fw::TCheckBox>("PostGBook").SetChecked(true);
                    post.Find<fw::TCheckBox>("EmailStudents").SetChecked(false);
                    post.Click("OKButton");
                });
                Modals.Then([this](testsupport::FormDriver& results) {
                    Screenshot(results.Form(), "exam-posted");
                    results.Click("OKButton");
                });
                view.Click("PostGrades");
                view.ProcessMessages();
                // The progress box keeps the last line it showed while the post ran.
                if (shell::StatusDialog) Sweep.Window(*shell::StatusDialog, "progress of the post to the gradebook");
                grading.Close();
            });
            main.Click("BitBtn4");
            Read("grading view closed");
            Opened("TPostExamsResults");
        }

        // ---- the report window ----
        {
            ClickTab(main, shell::kPageReports);
            main.ChooseItem("SelectReportLB", 0);
            Modals.Then([](testsupport::FormDriver& f) {
                f.ChooseItem("TestLB", 0);
                if (f.Form().ModalResult() == fw::mrNone) f.Click("OkButton");
            });
            main.Click("BitBtn12");
            Advance(0);
            reports::TReportsForm& form = *reports::ReportsForm;
            ASSERT_TRUE(form.Visible());
            testsupport::FormDriver r = Drive(form);
            Read("report window");
            Screenshot(form, "report-window");
            Modals.Then([](testsupport::FormDriver& f) { CloseModal(f); });
            r.Click("PrintHardCopy");
            Read("report window's class choice closed");
            Opened("TSelectClasses");
            form.Close();
            Advance(0);
        }

        // ---- the lesson planner, its lesson in the event editor and the forms dialog ----
        {
            ClickTab(main, shell::kPageLessons);
            main.ChooseItem("SelectLessonsLB", 0);
            Modals.Then([this](testsupport::FormDriver& p) {
                lessons::TLessons& planner = *lessons::Lessons;
                Sweep.Window(planner, "planner");
                Screenshot(planner, "planner");
                ASSERT_FALSE(planner.DayLines().empty()) << "today's lesson is not on the day view";
                const auto line = planner.DayLines().front();
                Modals.Then([this](testsupport::FormDriver& e) {
                    lessons::TLessonsObj& editor = *lessons::LessonsObj;
                    e.ProcessMessages();
                    Sweep.Window(editor, "event editor");
                    Screenshot(editor, "event-editor");
                    Modals.Then([](testsupport::FormDriver& f) { CloseModal(f); });
                    e.Click("Button1");
                    e.Click("CancelButton");
                });
                p.ClickAt(*planner.DayCalendar, line.rect.Left + 4, (line.rect.Top + line.rect.Bottom) / 2);
                p.ProcessMessages();
                // "Post To Internet" asks for the class, one of the classes or all; cancelled.
                Modals.Then([this](testsupport::FormDriver& f) {
                    Screenshot(f.Form(), "planner-class-choice");
                    f.Click("CancelButton");
                });
                p.Click("PostToNet");
                p.ProcessMessages();
                p.Click("OkButton");
            });
            main.Click("BitBtn6");
            Read("planner closed");
            Opened("TSelectClasses");
        }

        // ---- the driver editor ----
        {
            Modals.Then([](testsupport::FormDriver& f) { f.ChooseItem("TestLB", 0); });
            Modals.Then([this](testsupport::FormDriver& d) {
                d.ProcessMessages();
                if (d.Find<fw::TListBox>("FileLB").Items().Count() > 1) {
                    d.ChooseItem("FileLB", 1);
                    d.Click("FileLB");
                }
                Sweep.Window(d.Form(), "driver editor");
                Screenshot(d.Form(), "driver-editor");
                d.Click("CancelButton");
            });
            yearroad::ClickImportExport(main, 2, [this](uint64_t ms) { Advance(ms); });
            Read("driver editor closed");
            Opened("TDriverSetup");
        }

        // Every other window of the program, shown as it stands and read.
        std::vector<fw::TCustomForm*> others;
        for (int i = 0; i < fw::Screen->FormCount(); ++i) {
            fw::TCustomForm* f = fw::Screen->Forms(i);
            if (!f->DropDown() && !f->Visible() && !Sweep.Swept.count(f->ClassName())) others.push_back(f);
        }
        for (fw::TCustomForm* f : others) {
            f->Show();
            Sweep.Window(*f, "shown as it stands");
            f->Hide();
        }
        // The windows made when they are needed.
        {
            std::vector<std::unique_ptr<fw::TCustomForm>> made;
            made.push_back(std::make_unique<shell::THTMLMessage>(nullptr));
            made.push_back(std::make_unique<shell::TProxyForm>(nullptr));
            made.push_back(std::make_unique<shell::TLogonForm>(nullptr));
            made.push_back(std::make_unique<gradebook::TImportFromClasses>(nullptr));
            made.push_back(std::make_unique<gradebook::TNewTeam>(nullptr));
            made.push_back(std::make_unique<reports::TEditReportTextObject>(reports::ReportsForm));
            made.push_back(std::make_unique<reports::TEditReportGridObject>(reports::ReportsForm));
            made.push_back(std::make_unique<reports::TEditReportAttndObject>(reports::ReportsForm));
            for (auto& f : made) {
                f->Show();
                Sweep.Window(*f, "made and shown");
                f->Hide();
            }
        }
        Read("end");
        CloseMainWindow();
    });
    for (const auto& [place, fault] : Sweep.Faults) ADD_FAILURE() << fault;
    for (const TTeacherText& t : kTexts)
        EXPECT_FALSE(Sweep.Seen[t.Text].empty()) << "the " << t.What << " \"" << t.Text << "\" showed nowhere";
    EXPECT_EQ(IniValues(classFile, {"ClassH/NE1", "ClassH/ATTNDCN3", "ClassH/TIND1"}), "Q&A,Late & Excused,Fall & Winter");
}

}  // namespace teacher_texts_road_test
