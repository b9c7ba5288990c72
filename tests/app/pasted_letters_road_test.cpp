// Letters the class file cannot hold never reach it: in the gradebook, on a student's page, a
// Greek name pasted over Ann's name, and a Greek letter typed there, are refused with a beep
// and her name stays as it was, on the page and in the saved class; a Latin name with accents
// pasted the same way is kept, and the class file holds it in cp1252.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "data/class_file.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "shell/main_window.h"
#include "support/temp_folder.h"
#include "support/ui/foreign_letters.h"

namespace pasted_letters_road_test {

using shell::TheMainForm;
using testsupport::BeepCount;
using testsupport::kGreekName;
using testsupport::kLatinName;
using testsupport::kLatinNameCp1252;

namespace {

class PastedLettersRoad : public approad::AppRoad {
protected:
    // The two-term Algebra class as the teacher's only class; returns its file.
    std::string SeedAlgebra() {
        Seed("gradebook");
        const std::string classFile = Folder.File("GBOOKS/ALGEBRA.CSF");
        fw::ForceDirectories(Folder.File("GBOOKS"));
        testsupport::WriteFile(classFile, testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
        return classFile;
    }
    // The class opened from the main window, its planner closed, on its Student page with Ann,
    // the first student, showing; nullptr when it did not come up.
    gradebook::TStudentEditor* OpenAnnsPage(testsupport::FormDriver& main) {
        gradebook::TStudentEditor* editor = OpenFirstClass(main);
        if (!editor) return nullptr;
        CloseClassPlanner(*editor);
        testsupport::FormDriver d = Drive(*editor);
        if (!yearroad::ClickGradebookPage(d, *editor, gradebook::kPageStudent)) return nullptr;
        return editor->CurrentStudent() == 1 ? editor : nullptr;
    }
    // A click on Ann's name (the Name row's value) and its whole text selected.
    void SelectAnnsName(testsupport::FormDriver& d, grid::TgdGrid& fields) {
        ASSERT_EQ(yearroad::CellValue(fields, 1, 1), "Name");
        yearroad::ClickCell(d, fields, 2, 1);
        d.PressKey(fw::VK_HOME);
        d.PressKey(fw::VK_END, {fw::ssShift});
        Advance(0);
        ASSERT_EQ(fields.TextControl().Box().Text(), "Ann Lee");
        EXPECT_EQ(fields.CurrentEditControl().SelLength(), 7);
    }
    void SaveAndReturn(gradebook::TStudentEditor& editor, testsupport::FormDriver& d) {
        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
    }
};

}  // namespace

TEST_F(PastedLettersRoad, AGreekNameIsRefusedWithABeepAndALatinOneIsKept) {
    const std::string classFile = SeedAlgebra();
    const std::string seeded = testsupport::ReadFile(classFile);
    ASSERT_NE(seeded.find("\r\nNF1=Ann Lee\r\n"), std::string::npos);
    std::string afterRefusal;
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* editor = OpenAnnsPage(main);
        ASSERT_NE(editor, nullptr);
        testsupport::FormDriver d = Drive(*editor);
        grid::TgdGrid& fields = *editor->FieldGrid;
        ASSERT_EQ(yearroad::CellValue(fields, 2, 1), "Ann Lee");

        // "Παππά, Δάφνη" pasted over her name with Ctrl+V: a beep, and the name as it was.
        SelectAnnsName(d, fields);
        {
            BeepCount count;
            QApplication::clipboard()->setText(QString::fromUtf8(kGreekName));
            d.PressKey('V', {fw::ssCtrl});
            Advance(0);
            EXPECT_EQ(count.Beeps(), 1);
            EXPECT_EQ(fields.TextControl().Box().Text(), "Ann Lee");
            Screenshot(*editor, "student-page-greek-name-refused");
            // A Greek letter typed: a beep, and nothing typed.
            d.TypeText(testsupport::kGreekLetter);
            EXPECT_EQ(count.Beeps(), 2);
            EXPECT_EQ(fields.TextControl().Box().Text(), "Ann Lee");
        }
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(yearroad::CellValue(fields, 2, 1), "Ann Lee");
        EXPECT_EQ(data::GetStudentField(*editor->Class(), 1, 1), "Ann Lee");
        SaveAndReturn(*editor, d);
        afterRefusal = testsupport::ReadFile(classFile);

        // Opened again: "Zoë Müller-Øster" pasted the same way is kept.
        gradebook::TStudentEditor* again = OpenAnnsPage(main);
        ASSERT_NE(again, nullptr);
        testsupport::FormDriver d2 = Drive(*again);
        grid::TgdGrid& fields2 = *again->FieldGrid;
        SelectAnnsName(d2, fields2);
        {
            BeepCount count;
            QApplication::clipboard()->setText(QString::fromUtf8(kLatinName));
            d2.PressKey('V', {fw::ssCtrl});
            Advance(0);
            EXPECT_EQ(count.Beeps(), 0);
            EXPECT_EQ(fields2.TextControl().Box().Text(), kLatinNameCp1252);
        }
        d2.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(data::GetStudentField(*again->Class(), 1, 1), kLatinNameCp1252);
        Screenshot(*again, "student-page-latin-name-kept");
        SaveAndReturn(*again, d2);
        CloseMainWindow();
    });
    // The refused paste left Ann's name as it was in the saved class, and no "?" anywhere.
    EXPECT_NE(afterRefusal.find("\r\nNF1=Ann Lee\r\n"), std::string::npos);
    EXPECT_EQ(afterRefusal.find('?'), std::string::npos);
    const std::string kept = testsupport::ReadFile(classFile);
    EXPECT_NE(kept.find(std::string("\r\nNF1=") + kLatinNameCp1252 + "\r\n"), std::string::npos);
    EXPECT_EQ(kept.find('?'), std::string::npos);
}

}  // namespace pasted_letters_road_test
