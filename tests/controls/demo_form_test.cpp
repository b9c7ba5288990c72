#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "controls/splitter.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace demo_form_test {

using namespace controls;

namespace {

fw::TFont UiFont() {
    fw::TFont f;
    f.SetName("Arial");
    f.SetHeight(-11);
    f.SetColor(fw::clBtnText);
    return f;
}

// Compares a control's picture with a frozen one in tests/fixtures/controls; with
// TALLIBAR_UPDATE_GOLDEN set, freezes the present picture instead.
void ExpectMatchesGolden(fw::TControl& control, const std::string& name) {
    const std::string golden = testsupport::FixturePath("controls/" + name + ".png");
    if (std::getenv("TALLIBAR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(testsupport::SaveSnapshot(control, golden));
        return;
    }
    const std::string actualPath = testsupport::SnapshotFolder() + name + ".png";
    ASSERT_TRUE(testsupport::SaveSnapshot(control, actualPath));
    QImage expected(QString::fromStdString(golden));
    QImage actual(QString::fromStdString(actualPath));
    ASSERT_FALSE(expected.isNull()) << "no golden picture " << golden;
    ASSERT_EQ(expected.size(), actual.size()) << name;
    expected = expected.convertToFormat(QImage::Format_RGB32);
    actual = actual.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y) && differing++ == 0)
                ADD_FAILURE() << name << ": first difference at " << x << "," << y << " (see " << actualPath << ")";
    EXPECT_EQ(differing, 0) << name;
}

// The main window's arrangement: a controller, a vertical splitter with the look-out bar in
// its left pane and an eleven-page notebook with tabs at the bottom in its right pane.
struct DemoForm {
    DemoForm() {
        form.SetFont(UiFont());
        form.SetBounds(0, 0, 640, 360);
        form.SetColor(fw::clBtnFace);
        controller = new TUiController(&form);
        controller->SetName("UiController1");
        splitter = new TUiSplitter(&form);
        splitter->SetName("MainSplitter");
        splitter->SetParent(&form);
        splitter->SetBounds(0, 0, 640, 360);
        splitter->SetPosition(140);

        bar = new TUiLookOutBar(&form);
        bar->SetName("LookOutBar1");
        bar->SetParent(splitter->Section(0));
        bar->SetAlign(fw::TAlign::alClient);
        bar->ItemFont().SetName("Arial");
        bar->ItemFont().SetHeight(-11);
        images = new TUiImageList(&form, 32, 32);
        const fw::TColor colours[] = {0x0000C0, 0x00A000, 0xC08000, 0x00C0C0, 0x800080, 0x606060};
        for (fw::TColor c : colours) {
            fw::TBitmap icon(32, 32, fw::TPixelFormat::pf24bit);
            icon.Canvas().Brush().SetColor(fw::clFuchsia);
            icon.Canvas().FillRect(fw::Rect(0, 0, 32, 32));
            icon.Canvas().Brush().SetColor(c);
            icon.Canvas().Pen().SetColor(fw::clBlack);
            icon.Canvas().Ellipse(2, 2, 30, 30);
            images->Add(icon);
        }
        bar->SetImages(images);
        bar->InsertFolder("Internet Options", 0);
        bar->InsertFolder("Import/Export", 1);
        bar->InsertFolder("Help", 2);
        bar->InsertItem("E-mail Students", 0, 0, 0);
        bar->InsertItem("Web Passwords", 0, 1, 1);
        bar->InsertItem("Logon to Your Account", 0, 2, 2);
        bar->InsertItem("Import", 1, 0, 3);
        bar->InsertItem("Export", 1, 1, 4);
        bar->InsertItem("Contents", 2, 0, 5);

        notebook = new TUiNotebook(&form);
        notebook->SetName("UiNotebook1");
        notebook->SetParent(splitter->Section(1));
        notebook->SetAlign(fw::TAlign::alClient);
        notebook->SetTabOrientation(TUiTabOrientation::toBottom);
        notebook->ActiveTabFont().Assign(UiFont());
        notebook->ActiveTabFont().SetStyle({fw::TFontStyle::fsBold});
        for (const char* caption : {"&Welcome", "&Gradebooks", "&Tests", "&Reports", "&Lessons", "&Seating",
                                    "&Attendance", "&Web", "&Backup", "&Options", "S&upport"})
            notebook->AddPage(caption);
    }
    fw::TForm form{nullptr};
    TUiController* controller;
    TUiSplitter* splitter;
    TUiLookOutBar* bar;
    TUiImageList* images;
    TUiNotebook* notebook;
};

}  // namespace

TEST(DemoForm, MainWindowArrangement) {
    DemoForm d;
    testsupport::FormDriver driver(d.form);
    driver.Show();
    EXPECT_EQ(d.bar->Controller(), d.controller);
    EXPECT_EQ(d.notebook->Controller(), d.controller);
    EXPECT_EQ(d.notebook->GetPageCount(), 11);
    EXPECT_EQ(&driver.Find<TUiNotebook>("UiNotebook1"), d.notebook);
    EXPECT_GT(d.notebook->RowCount(), 1);  // eleven tabs do not fit one row of this width
    // The pages sit above the tab rows.
    const fw::TRect page = d.notebook->GetPage(0)->BoundsRect();
    EXPECT_EQ(page.Top, 1);
    EXPECT_LT(page.Bottom, d.notebook->GetPage(0)->TabRect().Top);
    driver.ProcessMessages();
    ExpectMatchesGolden(d.form, "demo_main_window");

    // Another page and another folder.
    d.notebook->SetPageIndex(8);
    EXPECT_EQ(d.notebook->ActiveRow(), d.notebook->GetPage(8)->TabRow());
    d.bar->SetScrollDelta(0);
    d.bar->SetActiveFolder(1);
    driver.ProcessMessages();
    ExpectMatchesGolden(d.form, "demo_backup_page_import_folder");
}

TEST(DemoForm, NotebookTabsOnTheOtherEdges) {
    const std::pair<TUiTabOrientation, const char*> cases[] = {
        {TUiTabOrientation::toTop, "notebook_top_rows"},
        {TUiTabOrientation::toLeft, "notebook_left"},
        {TUiTabOrientation::toRight, "notebook_right"},
    };
    for (auto [orientation, name] : cases) {
        fw::TForm form(nullptr);
        form.SetFont(UiFont());
        form.SetBounds(0, 0, 320, 220);
        new TUiController(&form);
        auto* nb = new TUiNotebook(&form);
        nb->SetParent(&form);
        nb->SetBounds(10, 10, 300, 200);
        nb->ActiveTabFont().Assign(UiFont());
        nb->SetTabOrientation(orientation);
        for (const char* caption : {"Students", "Grades", "Attendance", "Seating", "Notes", "Terms", "Totals"})
            nb->AddPage(caption);
        nb->GetPage(5)->SetEnabled(false);
        if (orientation == TUiTabOrientation::toTop) nb->SetTabRowCount(3);
        nb->SetPageIndex(2);
        testsupport::FormDriver driver(form);
        driver.Show();
        driver.ProcessMessages();
        ExpectMatchesGolden(*nb, name);
    }
}

TEST(DemoForm, EtchedLookOutBarWithSmallIcons) {
    fw::TForm form(nullptr);
    form.SetFont(UiFont());
    form.SetBounds(0, 0, 160, 260);
    new TUiController(&form);
    auto* bar = new TUiLookOutBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(0, 0, 100, 250);
    bar->SetDrawingStyle(TUiFolderDrawingStyle::dsEtched);
    bar->SetBackgroundColor(0x808000);
    bar->InsertFolder("General", 0);
    bar->InsertFolder("Term 1", 1);
    bar->InsertFolder("Term 2 with a long name", 2);
    bar->GetFolder(0)->SetIconSize(TUiIconSize::isSmall);
    for (const char* c : {"All Categories", "Homework", "Quizzes", "Tests"}) bar->InsertItem(c, 0, -1, -1);
    bar->GetFolder(2)->SetEnabled(false);
    testsupport::FormDriver driver(form);
    driver.Show();
    driver.ProcessMessages();
    EXPECT_LT(bar->GetFolder(2)->DisplayCaption.size(), bar->GetFolder(2)->Caption().size());
    ExpectMatchesGolden(*bar, "lookout_etched_small");
}
}  // namespace demo_form_test
