// A new class end to end: the teacher presses New on the main window's Class/Gradebook
// page, answers the new-class questions, names the class on the Options page, fills in
// three students and a new student field, adds two categories and a term, and saves; the
// class file, read back by Python's configparser, holds every value. Each step is its own
// function so later roads (attendance, teams) add theirs between the same start and save.
#include <gtest/gtest.h>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "controls/notebook.h"
#include "data/class_object.h"
#include "data/program_paths.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "gradebook/option_rows.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"

namespace gradebook_new_class_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class NewClassRoad : public AppRoad {
protected:
    gradebook::TStudentEditor& Editor() { return *gradebook::StudentEditor; }
    data::gradebooktype& Class() { return *Editor().Class(); }

    // A program folder whose gradebook index already holds a class, so a new class is asked
    // the new-class questions.
    void SeedWithOneClass() {
        Seed("gradebook");
        fw::ForceDirectories(Folder.File("GBOOKS"));
        testsupport::WriteFile(Folder.File("GBOOKS/ALGEBRA.CSF"),
                               testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    }

    // A click on a tab of the gradebook's notebook.
    void ClickPage(testsupport::FormDriver& d, int page) {
        controls::TUiNotebook& nb = *Editor().NBControl;
        approad::ClickNotebookTab(d, nb, page);
        Advance(0);
        ASSERT_EQ(nb.PageIndex(), page);
    }
    // A click in the middle of a cell, then the keys typed and Enter.
    // With erase, the cell's old text is erased first (End, then Backspace over it).
    void TypeIntoCell(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row, const std::string& text,
                      bool erase = false) {
        const fw::TRect r = g.CellBounds(g.DataToDisplayCol(col), g.DataToDisplayRow(row));
        const size_t old = fw::VarToStr(g.GetCellValue(col, row).Value()).size();
        d.ClickAt(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Advance(0);
        if (erase) {
            d.PressKey(fw::VK_END);
            for (size_t k = 0; k < old; ++k) d.PressKey(fw::VK_BACK);
        }
        d.TypeKeys(text);
        d.PressKey(fw::VK_RETURN);
        Advance(0);
    }

    // ---- the steps ----

    // New on the Class/Gradebook page; the questions: no import, no attendance points.
    void StartNewClass() {
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        Dialogs.SetAutoOk(true);
        Dialogs.Answer(fw::IDNO).Answer(fw::IDNO);
        main.Click("NewGBook");
        Advance(0);
        ASSERT_TRUE(Editor().Visible());
        EXPECT_FALSE(TheMainForm->Visible());
        EXPECT_EQ(Dialogs.Pending(), 0u);
        std::vector<std::string> texts;
        for (const auto& r : Dialogs.Records()) texts.push_back(r.Text);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Would you like to import data from your other gradebooks?"),
                  texts.end());
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), "Please set the name of this new class.");
        EXPECT_EQ(Editor().NBControl->PageIndex(), gradebook::kPageOptions);
        Screenshot(Editor(), "gradebook-new-class-options");
    }

    // The cursor waits in the "Class Name" value cell, editing: the teacher types the name.
    void NameTheClass(const std::string& name) {
        testsupport::FormDriver d = Drive(Editor());
        grid::TgdGrid& o = *Editor().OAllGrid;
        EXPECT_EQ(fw::VarToStr(o.GetCellValue(1, o.CurrentDataRow()).Value()), "Class Name");
        d.PressKey(fw::VK_END);
        for (int k = 0; k < 30; ++k) d.PressKey(fw::VK_BACK);
        d.TypeKeys(name + "  ");
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(Class().CLASSNAME, name);
        EXPECT_EQ(Editor().Caption(), "GradeBook - " + name);
    }

    // A drop-down option of the Options page chosen by typing its value.
    void SetOption(const std::string& label, const std::string& value) {
        testsupport::FormDriver d = Drive(Editor());
        if (Editor().NBControl->PageIndex() != gradebook::kPageOptions) ClickPage(d, gradebook::kPageOptions);
        grid::TgdGrid& o = *Editor().OAllGrid;
        int row = 0;
        for (int r = 1; r <= o.Rows() && row == 0; ++r)
            if (fw::VarToStr(o.GetCellValue(1, r).Value()) == label) row = r;
        ASSERT_GE(row, 1) << label;
        // A click on the cell, Alt+Down opens its list; the arrow keys walk it to the value.
        const fw::TRect r = o.CellBounds(o.DataToDisplayCol(2), o.DataToDisplayRow(row));
        d.ClickAt(o, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        Advance(0);
        d.PressKey(fw::VK_DOWN, {fw::ssAlt});
        Advance(0);
        const std::vector<std::string> items = gradebook::OptionDropDown(label).Items;
        const auto at = std::find(items.begin(), items.end(), value);
        ASSERT_NE(at, items.end());
        const auto from = std::find(items.begin(), items.end(), fw::VarToStr(o.GetCellValue(2, row).Value()));
        for (auto k = from; k < at; ++k) d.PressKey(fw::VK_DOWN);
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(fw::VarToStr(o.GetCellValue(2, row).Value()), value);
    }

    // The first student is there already; two more are added, each named in the field grid.
    void AddStudents(const std::vector<std::string>& names) {
        testsupport::FormDriver d = Drive(Editor());
        ClickPage(d, gradebook::kPageStudent);
        grid::TgdGrid& f = *Editor().FieldGrid;
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0) {
                d.Click("Button6");
                Advance(0);
            }
            ASSERT_EQ(Editor().CurrentStudent(), static_cast<int>(i) + 1);
            TypeIntoCell(d, f, 2, 1, names[i]);
        }
        EXPECT_EQ(Editor().DropDownNames->Items().Count(), static_cast<int>(names.size()));
    }

    // A new student field, then a value of it for the student shown.
    void AddStudentField(const std::string& name, const std::string& value) {
        testsupport::FormDriver d = Drive(Editor());
        Dialogs.AnswerText(name).Answer(fw::IDYES);
        d.Click("AddStudDataField");
        Advance(0);
        const int row = data::StudentFieldIndex(Class(), name);
        ASSERT_GE(row, 1);
        TypeIntoCell(d, *Editor().FieldGrid, 2, row, value);
        Screenshot(Editor(), "gradebook-new-class-student");
    }

    void AddCategory(const std::string& name, const std::string& weight) {
        testsupport::FormDriver d = Drive(Editor());
        if (Editor().NBControl->PageIndex() != gradebook::kPageCategories) ClickPage(d, gradebook::kPageCategories);
        d.Click("AddCategory");
        Advance(0);
        grid::TgdGrid& g = *Editor().CategoryGrid;
        const int row = g.Rows();
        TypeIntoCell(d, g, 1, row, name);
        TypeIntoCell(d, g, 2, row, weight);
    }

    void AddTerm(const std::string& description) {
        testsupport::FormDriver d = Drive(Editor());
        if (Editor().NBControl->PageIndex() != gradebook::kPageCategories) ClickPage(d, gradebook::kPageCategories);
        d.Click("AddNewTerm");
        Advance(0);
        grid::TgdGrid& g = *Editor().TermGrid;
        TypeIntoCell(d, g, 3, g.Rows(), description, true);
        Screenshot(Editor(), "gradebook-new-class-categories");
    }

    // "Save Changes and Return to Main Menu"; returns the class file written.
    std::string Save() {
        testsupport::FormDriver d = Drive(Editor());
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(Editor().Visible());
        EXPECT_TRUE(TheMainForm->Visible());
        return data::CurrentClassFile;
    }
};

}  // namespace

TEST_F(NewClassRoad, TeacherMakesANewClassWithStudentsCategoriesAndATerm) {
    SeedWithOneClass();
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        StartNewClass();
        NameTheClass("Biology 101");
        // No on-line account here: the class is not posted.
        SetOption("Auto Post to Server", "False");
        AddStudents({"Ann Lee", "Bo Chan", "Cy Diaz"});
        AddStudentField("Locker", "B-12");
        AddCategory("Labs", "20 %");
        AddCategory("Projects", "30 %");
        EXPECT_EQ(Dialogs.Last().Text, "Warning: The sum of your categories is greater than 100%.");
        AddTerm("Spring");
        const std::string today = StoredDate(0);
        const int locker = data::StudentFieldIndex(Class(), "Locker");
        const std::string file = Save();
        ASSERT_TRUE(fw::FileExists(file));
        const std::string f = std::to_string(locker);
        EXPECT_EQ(IniValues(file, {"ClassH/APOSTI"}), "0");
        EXPECT_EQ(IniValues(file, {"ClassH/CLASSNAME", "STUD1/NF1", "STUD2/NF1", "STUD3/NF1", "ClassHeaderFields/NUMST",
                                   "ClassHeaderFields/F" + f, "STUD3/NF" + f}),
                  "Biology 101,Ann Lee,Bo Chan,Cy Diaz,3,Locker,B-12");
        EXPECT_EQ(IniValues(file, {"ClassH/CN", "ClassH/CNN2", "ClassH/CNW2", "ClassH/CNN3", "ClassH/CNW3"}),
                  "3,Labs,20 %,Projects,30 %");
        EXPECT_EQ(IniValues(file, {"ClassH/TI", "ClassH/TIND2", "ClassH/TISD2"}), "2,Spring," + StoredDate(1));
        EXPECT_EQ(today.size(), 10u);
        // The class is listed on the main window's page under its name.
        EXPECT_GE(data::FindIndexEntryByName(data::GbooksIndex, "Biology 101"), 1);
        CloseMainWindow();
    });
}
}  // namespace gradebook_new_class_road_test
