// A megabyte pasted into a grid cell: another program (xclip) offers a megabyte of letters on
// the X clipboard; the teacher adds the Mother's Name and Father's Name fields to the class,
// clicks Ann's Mother's Name on the Student page and presses Ctrl+V. The cell takes it all and the program goes on answering: the teacher moves to the
// cell's start and end, then edits Father's Name, and both fields keep what they were given.
#include <gtest/gtest.h>

#include <string>

#include "app/app_road.h"
#include "app/xclip_owner.h"
#include "app/year_gradebook_steps.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "support/temp_folder.h"

namespace long_text_road_test {

using approad::OnX;
using approad::XclipOwner;
using approad::XclipPresent;
using yearroad::CellValue;
using yearroad::ClickCell;

namespace {

class LongTextRoad : public approad::AppRoad {
protected:
    void SetUp() override {
        if (!OnX() || !XclipPresent()) GTEST_SKIP() << "needs the X display of the roads and xclip";
    }
};

// The row of the Student page's field grid whose label is `label`; 0 when none.
int FieldRow(grid::TgdGrid& fields, const std::string& label) {
    for (int r = 1; r <= fields.Rows(); ++r)
        if (CellValue(fields, 1, r) == label) return r;
    return 0;
}

}  // namespace

TEST_F(LongTextRoad, AMegabytePastedIntoAStudentsFieldIsTakenAndTheProgramGoesOn) {
    SeedAlgebra();
    // One line of a megabyte of letters, as another program copies it.
    std::string letters;
    letters.reserve(1 << 20);
    for (size_t i = 0; letters.size() < (1u << 20); ++i) letters += static_cast<char>((i * 7 % 26) + (i % 3 ? 'a' : 'A'));
    fw::ForceDirectories(Folder.File("clip"));
    testsupport::WriteFile(Folder.File("clip/letters.txt"), letters);
    Run([&] {
        gradebook::TStudentEditor* editor = OpenClassWithoutPlanner();
        ASSERT_NE(editor, nullptr);
        testsupport::FormDriver d = Drive(*editor);
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, *editor, gradebook::kPageStudent));
        grid::TgdGrid& fields = *editor->FieldGrid;
        // The class gets the two fields, as the teacher adds them.
        for (const char* name : {"Mother's Name", "Father's Name"}) {
            Dialogs.AnswerText(name).Answer(fw::IDYES);
            d.Click("AddStudDataField");
            Advance(0);
        }
        const int mother = FieldRow(fields, "Mother's Name"), father = FieldRow(fields, "Father's Name");
        ASSERT_GT(mother, 0);
        ASSERT_GT(father, 0);

        XclipOwner owner("clipboard", "UTF8_STRING", Folder.File("clip/letters.txt"));
        ASSERT_TRUE(owner.Owns());
        Advance(0);
        ClickCell(d, fields, 2, mother);
        d.PressKey('V', {fw::ssCtrl});
        Advance(0);
        grid::TgdGridEditBox& box = fields.TextControl().Box();
        ASSERT_EQ(box.Text().size(), letters.size());
        EXPECT_EQ(box.Text(), letters);
        EXPECT_EQ(box.CaretPos(), static_cast<int32_t>(letters.size()));
        Screenshot(*editor, "student-page-megabyte-pasted");
        // To the start and back to the end, then a letter more.
        d.PressKey(fw::VK_HOME, {fw::ssCtrl});
        EXPECT_EQ(box.CaretPos(), 0);
        EXPECT_EQ(box.CaretPoint().X, 0);
        d.PressKey(fw::VK_END, {fw::ssCtrl});
        d.TypeKeys("!");
        Advance(0);
        EXPECT_EQ(box.Text(), letters + "!");
        Screenshot(*editor, "student-page-megabyte-end");

        // Another cell edited: the pasted field keeps its megabyte.
        yearroad::TypeIntoCell(d, fields, 2, father, "Sam Lee");
        Advance(0);
        EXPECT_EQ(CellValue(fields, 2, father), "Sam Lee");
        EXPECT_EQ(CellValue(fields, 2, mother), letters + "!");
        Screenshot(*editor, "student-page-after-megabyte");
        owner.End();
        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace long_text_road_test
