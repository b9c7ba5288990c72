#pragma once
// The gradebook steps the year's stages share: a click on a notebook tab, a click in a grid
// cell, a value typed into a cell, and the class steps of the gradebook window (options,
// students, categories, terms, a curve, the save); each lets the program handle what it
// posted before the next step.
#include <functional>
#include <cctype>
#include <string>
#include <vector>

#include "app/road_helpers.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "data/class_object.h"
#include "data/date_routines.h"
#include "data/date_texts.h"
#include "framework/core/variant.h"
#include "framework/widgets/application.h"
#include "framework/widgets/keys.h"
#include "gradebook/category_term_edits.h"
#include "gradebook/grading_method_edits.h"
#include "gradebook/student_editor.h"
#include "shell/main_window.h"
#include "grid/datagrid/data_grid.h"
#include "support/ui/form_driver.h"

namespace yearroad {

// The categories every class gets, with their weights.
struct TCategory {
    const char* Name;
    const char* Weight;
};
inline constexpr TCategory kCategories[] = {{"Homework", "30 %"}, {"Quizzes", "30 %"}, {"Tests", "40 %"}};

// The year's assignments in the order the teacher adds them: per term ("Fall", then
// "Spring") ten homeworks of 10 points, six quizzes of 20 and four tests of 100.
struct TAssignment {
    std::string Name;
    int Term;          // 0 or 1
    int Category;      // into kCategories
    int Max;
};

inline std::vector<TAssignment> YearAssignments() {
    std::vector<TAssignment> out;
    const struct {
        const char* Prefix;
        int Count, Max;
    } kinds[] = {{"HW", 10, 10}, {"Quiz", 6, 20}, {"Test", 4, 100}};
    for (int term = 0; term < 2; ++term)
        for (int k = 0; k < 3; ++k)
            for (int i = 1; i <= kinds[k].Count; ++i)
                out.push_back({std::string(kinds[k].Prefix) + " " + std::to_string(term * kinds[k].Count + i), term, k,
                               kinds[k].Max});
    return out;
}

inline void Settle() { fw::EnsureApplication()->ProcessMessages(); }

inline void ClickMiddle(testsupport::FormDriver& d, fw::TControl& c, const fw::TRect& r) {
    d.ClickAt(c, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Settle();
}

// A click on a tab of the gradebook's notebook; false when the page did not come up.
inline bool ClickGradebookPage(testsupport::FormDriver& d, gradebook::TStudentEditor& editor, int page) {
    controls::TUiNotebook& nb = *editor.NBControl;
    if (nb.PageIndex() == page) return true;
    approad::ClickNotebookTab(d, nb, page);
    Settle();
    return nb.PageIndex() == page;
}

inline void ClickCell(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row) {
    ClickMiddle(d, g, g.CellBounds(g.DataToDisplayCol(col), g.DataToDisplayRow(row)));
}

inline std::string CellValue(grid::TgdGrid& g, int col, int row) {
    return fw::VarToStr(g.GetCellValue(col, row).Value());
}

// A click in the middle of a cell, the cell's old text erased (End, then Backspace over it)
// when asked, the keys typed and Enter.
// The made-up mail address of a student: the letters of the name, at the school.
inline std::string MailAddressOf(const std::string& name) {
    std::string out;
    for (char c : name)
        if (std::isalpha(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + "@school.example";
}

inline void TypeIntoCell(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row, const std::string& text,
                         bool erase = false) {
    const size_t old = CellValue(g, col, row).size();
    ClickCell(d, g, col, row);
    if (erase) {
        d.PressKey(fw::VK_END);
        for (size_t k = 0; k < old; ++k) d.PressKey(fw::VK_BACK);
    }
    d.TypeKeys(text);
    d.PressKey(fw::VK_RETURN);
    Settle();
}

// A date cell's calendar dropped down (Alt+Down), walked to the day with the arrow keys (a
// week up or down, a day left or right) and taken with Enter.
inline void PickDate(testsupport::FormDriver& d, grid::TgdGrid& g, int col, int row, int32_t day) {
    const int32_t shown = data::DateStringToDayNumber(data::kStoredDatePicture,
                                                      data::LocalDateToStored(CellValue(g, col, row)), 0);
    ClickCell(d, g, col, row);
    d.PressKey(fw::VK_DOWN, {fw::ssAlt});
    Settle();
    int delta = day - shown;
    for (; delta <= -7; delta += 7) d.PressKey(fw::VK_UP);
    for (; delta >= 7; delta -= 7) d.PressKey(fw::VK_DOWN);
    for (; delta < 0; ++delta) d.PressKey(fw::VK_LEFT);
    for (; delta > 0; --delta) d.PressKey(fw::VK_RIGHT);
    d.PressKey(fw::VK_RETURN);
    Settle();
}

// The teacher clicks an item of the main window's "Import/Export" folder (0 import, 1 export,
// 2 the drivers), the folder opened first; advance lets the folder's animation run.
inline void ClickImportExport(testsupport::FormDriver& main, int item, const std::function<void(uint64_t)>& advance) {
    controls::TUiLookOutBar& bar = *shell::TheMainForm->UiLookOutBar1;
    int x = 0, y = 0;
    if (bar.ActiveFolder() != 1) {
        ASSERT_TRUE(approad::BarPoint(bar, true, 1, x, y));
        main.ClickAt(bar, x, y);
        for (int i = 0; i < 20 && bar.ActiveFolder() != 1; ++i) {
            advance(100);  // the folder change may animate
        }
        ASSERT_EQ(bar.ActiveFolder(), 1);
    }
    ASSERT_TRUE(approad::BarPoint(bar, false, item, x, y));
    main.ClickAt(bar, x, y);
    Settle();
}

class TClassSteps {
public:
    explicit TClassSteps(gradebook::TStudentEditor& editor) : editor_(editor), d_(editor) {}

    gradebook::TStudentEditor& Editor() { return editor_; }
    data::gradebooktype& Class() { return *editor_.Class(); }
    testsupport::FormDriver& Driver() { return d_; }

    void Page(int page) { ASSERT_TRUE(ClickGradebookPage(d_, editor_, page)) << page; }

    // The value of an Options row typed in (the old value erased first).
    void TypeOption(const std::string& label, const std::string& value) {
        Page(gradebook::kPageOptions);
        grid::TgdGrid& o = *editor_.OAllGrid;
        int row = 0;
        for (int r = 1; r <= o.Rows() && row == 0; ++r)
            if (CellValue(o, 1, r) == label) row = r;
        ASSERT_GE(row, 1) << label;
        TypeIntoCell(d_, o, 2, row, value, true);
    }

    void AddStudents(const std::vector<std::string>& names) {
        Page(gradebook::kPageStudent);
        grid::TgdGrid& f = *editor_.FieldGrid;
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0) {
                d_.Click("Button6");
                Settle();
            }
            ASSERT_EQ(editor_.CurrentStudent(), static_cast<int>(i) + 1);
            TypeIntoCell(d_, f, 2, 1, names[i], true);
            // The student's own address, for the exam results mailed to each.
            TypeIntoCell(d_, f, 2, 2, MailAddressOf(names[i]), true);
        }
    }

    // The class's categories and weights: the first one renamed, the others added.
    void SetCategories() {
        Page(gradebook::kPageCategories);
        grid::TgdGrid& g = *editor_.CategoryGrid;
        for (size_t i = 0; i < std::size(kCategories); ++i) {
            int row = static_cast<int>(i) + 1;
            if (row > g.Rows()) {
                d_.Click("AddCategory");
                Settle();
                row = g.Rows();
            }
            TypeIntoCell(d_, g, 1, row, kCategories[i].Name, true);
            TypeIntoCell(d_, g, 2, row, kCategories[i].Weight, true);
        }
    }

    // Two terms: "Fall" from fallStart days from today up to the day before springStart,
    // then "Spring" up to springEnd; the dates picked in the cells' calendars.
    void SetTerms(int fallStart, int springStart, int springEnd) {
        Page(gradebook::kPageCategories);
        grid::TgdGrid& g = *editor_.TermGrid;
        while (g.Rows() < 2) {
            d_.Click("AddNewTerm");
            Settle();
        }
        TypeIntoCell(d_, g, gradebook::kTermName, 1, "Fall", true);
        TypeIntoCell(d_, g, gradebook::kTermName, 2, "Spring", true);
        const int32_t today = data::TodayDayNumber();
        const struct {
            int Row, Col, Days;
        } dates[] = {{1, gradebook::kTermStart, fallStart},
                     {1, gradebook::kTermEnd, springStart - 1},
                     {2, gradebook::kTermStart, springStart},
                     {2, gradebook::kTermEnd, springEnd}};
        for (const auto& c : dates) {
            PickDate(d_, g, c.Col, c.Row, today + c.Days);
            EXPECT_EQ(CellValue(g, c.Col, c.Row),
                      data::StoredDateToLocal(data::DayNumberToDateString(data::kStoredDatePicture, today + c.Days, false)))
                << c.Row << "," << c.Col;
        }
    }

    // The grade scale of an assignment copied as its curve ("~Curve:" + its name, a number
    // appended when another class has a curve of that name), whose lowest passing step is
    // then moved five points down; curve is the name the curve got.
    void CurveAssignment(int assignment, std::string& curve) {
        Page(gradebook::kPageGradingMethod);
        ASSERT_GE(editor_.GSystemLB->Items().Count(), 1);
        const int before = editor_.GSystemLB->Items().Count();
        d_.ChooseItem("NumStudentsCounters", assignment);
        Settle();
        d_.Click("CustomButton");
        Settle();
        ASSERT_EQ(editor_.GSystemLB->Items().Count(), before + 1);
        curve = editor_.GSystemLB->Items()[before];
        const std::string named = "~Curve:" + Class().AssignmentNames[static_cast<size_t>(assignment - 1)];
        ASSERT_EQ(curve.substr(0, named.size()), named);
        EXPECT_EQ(curve.find_first_not_of("0123456789", named.size()), std::string::npos) << curve;
        grid::TgdGrid& g = *editor_.GSystemGrid;
        ASSERT_GE(g.Rows(), 2);
        const int row = g.Rows() - 1;
        const int min = std::stoi(CellValue(g, gradebook::kStepMin, row));
        TypeIntoCell(d_, g, gradebook::kStepMin, row, std::to_string(min - 5), true);
        EXPECT_EQ(CellValue(g, gradebook::kStepMin, row), std::to_string(min - 5));
    }

    // "Save Changes and Return to Main Menu".
    void Save() {
        d_.Click("OkButton");
        Settle();
        EXPECT_FALSE(editor_.Visible());
        EXPECT_TRUE(shell::TheMainForm->Visible());
    }

private:
    gradebook::TStudentEditor& editor_;
    testsupport::FormDriver d_;
};

}  // namespace yearroad
