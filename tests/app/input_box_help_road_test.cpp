// The gradebook's "New Grading Method" box through the program's real Qt input dialog on the X
// display: the name typed as soon as it opens is the new method's name, and F1 in it opens the
// gradebook's on-line help page, as F1 anywhere in the gradebook does.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/app_road.h"
#include "app/real_dialogs.h"
#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "data/grade_scales.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/student_editor.h"
#include "shell/main_window.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace input_box_help_road_test {

using approad::AppRoad;
using approad::Press;
using approad::RealDialogs;
using shell::TheMainForm;
using testsupport::FormDriver;

TEST_F(AppRoad, TheNewGradingMethodBoxTakesTheNameAtOnceAndF1OpensTheGradebooksHelp) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X display (Xvfb)";
    Seed("gradebook");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    testsupport::WriteFile(Folder.File("GBOOKS/ALGEBRA.CSF"),
                           testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& editor = *opened;
        CloseClassPlanner(editor);
        FormDriver d = Drive(editor);
        ASSERT_TRUE(yearroad::ClickGradebookPage(d, editor, gradebook::kPageGradingMethod));
        const size_t helpBefore = Urls.Opened.size();
        const size_t scalesBefore = data::GlobalScales.ScaleNames.size();

        auto real = std::make_unique<RealDialogs>();
        real->Then([&](QDialog& box) {
            EXPECT_EQ(box.windowTitle().toStdString(), "New Grading Method");
            QWidget* keys = QApplication::focusWidget();
            ASSERT_NE(keys, nullptr);
            ASSERT_EQ(keys->window(), &box);
            QTest::keyClick(keys, Qt::Key_F1);
            QTest::keyClicks(keys, "Honors");
            const std::string dir = testsupport::SnapshotFolder() + "app/";
            QDir().mkpath(QString::fromStdString(dir));
            EXPECT_TRUE(box.grab().save(QString::fromStdString(dir + "InputBoxHelp-new-grading-method.png")));
            Press(box, "OK");
        });
        d.Click("AddNewGradingSystem");
        Advance(0);
        real.reset();

        // F1 opened the gradebook's help page (2), and only that.
        ASSERT_EQ(Urls.Opened.size(), helpBefore + 1);
        const std::string help = Urls.Opened.back();
        EXPECT_NE(help.find("runhelp.cgi?HLPN=2"), std::string::npos) << help;
        EXPECT_EQ(help.substr(help.size() - 7), "?HLPN=2") << help;
        // The name typed at once is the new method's.
        ASSERT_EQ(data::GlobalScales.ScaleNames.size(), scalesBefore + 1);
        EXPECT_EQ(data::GlobalScales.ScaleNames.back(), "Honors");
        EXPECT_EQ(editor.GSystemLB->Text(), "Honors");
        Screenshot(editor, "input-box-help-new-method");

        Dialogs.SetAutoOk(true);
        Dialogs.Answer(fw::mrNo);
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

}  // namespace input_box_help_road_test
