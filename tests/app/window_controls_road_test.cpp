// What each window sets on its notebooks, speed buttons, links, look-out bars and controllers,
// read row by row from the windows as the program builds them; and the main window and the
// restore window with their tabs along the bottom edge, clicked through by their tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "controls/command_tables.h"
#include "controls/controller.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "controls/speed_button.h"
#include "controls/url_label.h"
#include "framework/core/pascal.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"
#include "framework/widgets/forms.h"
#include "gradebook/import_from_classes.h"
#include "gradebook/student_editor.h"
#include "shell/backup_engine.h"
#include "shell/main_window.h"
#include "shell/restore_form.h"

namespace window_controls_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

using Rows = std::vector<std::string>;

std::string Bool(bool b) { return b ? "True" : "False"; }

std::string Orientation(controls::TUiTabOrientation o) {
    switch (o) {
        case controls::TUiTabOrientation::toTop: return "toTop";
        case controls::TUiTabOrientation::toRight: return "toRight";
        case controls::TUiTabOrientation::toBottom: return "toBottom";
        case controls::TUiTabOrientation::toLeft: return "toLeft";
    }
    return "?";
}

std::string FontText(const fw::TFont& f) {
    std::string s = fw::ColorToString(f.Color()) + " height " + fw::IntToStr(f.Height());
    if (f.Style().Contains(fw::TFontStyle::fsUnderline)) s += " underline";
    return s;
}

// The command tables as the form stream's TableList writes them: each table's name and active
// flag, with "()" when it holds its built-in entries unchanged and the entry count otherwise.
std::string TableList(controls::TUiCommandProcessor& p) {
    std::string s;
    for (int i = 0; i < p.TableCount(); ++i) {
        const controls::TUiCommandTable& t = *p.Table(i);
        const auto* builtIn = controls::TUiCommandProcessor::BuiltInEntries(t.Name());
        s += (i ? " '" : "'") + t.Name() + "' " + Bool(t.Active()) + " ";
        s += builtIn && *builtIn == t.Entries() ? "()" : "(" + fw::IntToStr(t.Count()) + " entries)";
    }
    return s;
}

// The settings a window gives the controls of this family that it owns, one row each:
// component, property, value.
Rows SettingsOf(const fw::TComponent& form) {
    Rows rows;
    auto row = [&rows](const std::string& name, const std::string& property, const std::string& value) {
        rows.push_back(name + " " + property + " " + value);
    };
    for (int i = 0; i < form.ComponentCount(); ++i) {
        fw::TComponent* c = form.Components(i);
        const std::string n = c->Name();
        if (auto* nb = dynamic_cast<controls::TUiNotebook*>(c)) {
            row(n, "TabOrientation", Orientation(nb->TabOrientation()));
            row(n, "pages", fw::IntToStr(nb->GetPageCount()));
            row(n, "ConserveResources", Bool(nb->ConserveResources()));
            row(n, "OldStyle", Bool(nb->OldStyle()));
            row(n, "PageUsesTabColor", Bool(nb->PageUsesTabColor()));
            row(n, "TabAutoHeight", Bool(nb->TabAutoHeight()));
            row(n, "TabRowCount", fw::IntToStr(nb->TabRowCount()));
            row(n, "UseActiveTabFont", Bool(nb->UseActiveTabFont()));
            row(n, "DefaultPageIndex", fw::IntToStr(nb->DefaultPageIndex()));
            row(n, "OnPageChanged", nb->OnPageChanged ? "bound" : "unbound");
        } else if (auto* b = dynamic_cast<controls::TUiSpeedButton*>(c)) {
            row(n, "values", "AutoRepeat " + Bool(b->AutoRepeat()) + ", GrayedInactive " + Bool(b->GrayedInactive()) +
                                 ", Margin " + fw::IntToStr(b->Margin()) + ", NumGlyphs " +
                                 fw::IntToStr(b->NumGlyphs()) + ", RepeatDelay " + fw::IntToStr(b->RepeatDelay()) +
                                 ", RepeatInterval " + fw::IntToStr(b->RepeatInterval()) + ", Spacing " +
                                 fw::IntToStr(b->Spacing()) + ", Transparent " + Bool(b->ButtonTransparent()));
            if (b->Caption().empty()) row(n, "glyph", b->Glyph().Empty() ? "none" : "a picture");
        } else if (auto* u = dynamic_cast<controls::TUiURL*>(c)) {
            row(n, "HighlightColor", fw::ColorToString(u->HighlightColor()));
            row(n, "UseVisitedColor", Bool(u->UseVisitedColor()));
            row(n, "VisitedColor", fw::ColorToString(u->VisitedColor()));
            row(n, "Font", fw::ColorToString(u->Font()->Color()) +
                               (u->Font()->Style().Contains(fw::TFontStyle::fsUnderline) ? " underline" : ""));
        } else if (auto* bar = dynamic_cast<controls::TUiLookOutBar*>(c)) {
            row(n, "AllowRearrange", Bool(bar->AllowRearrange()));
            row(n, "BackgroundMethod",
                bar->BackgroundMethod() == controls::TUiBackgroundMethod::bmNormal ? "bmNormal" : "other");
            row(n, "BorderStyle", bar->BorderStyle() == fw::TBorderStyle::bsSingle ? "bsSingle" : "bsNone");
            row(n, "ButtonHeight", fw::IntToStr(bar->ButtonHeight()));
            row(n, "DrawingStyle",
                bar->DrawingStyle() == controls::TUiFolderDrawingStyle::dsDefault ? "dsDefault" : "dsEtched");
            row(n, "PlaySounds", Bool(bar->PlaySounds()));
            row(n, "SoundAlias", bar->SoundAlias());
            row(n, "ItemFont", FontText(bar->ItemFont()));
            row(n, "Images", bar->Images() && bar->Images()->Count() > 0 ? "an image list" : "none");
            for (int f = 0; f < bar->GetFolderCount(); ++f)
                if (bar->GetFolder(f)->IconSize() != controls::TUiIconSize::isLarge)
                    row(n, "folder " + fw::IntToStr(f), "small icons");
        } else if (auto* ctl = dynamic_cast<controls::TUiController*>(c)) {
            const std::string name = n.empty() ? "controller" : n;
            row(name, "EntryCommands.TableList", TableList(ctl->EntryCommands()));
            const controls::TUiBaseEFOptions o = ctl->EntryOptions();
            std::string options;
            for (auto [e, text] : {std::pair{controls::TUiBaseEFOption::efoAutoAdvanceChar, "efoAutoAdvanceChar"},
                                   std::pair{controls::TUiBaseEFOption::efoAutoAdvanceLeftRight, "efoAutoAdvanceLeftRight"},
                                   std::pair{controls::TUiBaseEFOption::efoAutoAdvanceUpDown, "efoAutoAdvanceUpDown"},
                                   std::pair{controls::TUiBaseEFOption::efoAutoSelect, "efoAutoSelect"},
                                   std::pair{controls::TUiBaseEFOption::efoBeepOnError, "efoBeepOnError"},
                                   std::pair{controls::TUiBaseEFOption::efoInsertPushes, "efoInsertPushes"}})
                if (o.Contains(e)) options += std::string(options.empty() ? "" : ", ") + text;
            row(name, "EntryOptions", "[" + options + "]");
            const int epoch = ctl->Epoch();
            row(name, "Epoch", epoch == 1900 || epoch == 2000 ? "1900 or 2000" : fw::IntToStr(epoch));
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The settings the program's windows give each kind of control.
void Notebook(Rows& rows, const std::string& n, const std::string& orientation, int pages, bool boundPageChanged) {
    for (const std::string& r :
         {"TabOrientation " + orientation, "pages " + fw::IntToStr(pages), std::string("ConserveResources False"),
          std::string("OldStyle False"), std::string("PageUsesTabColor True"), std::string("TabAutoHeight True"),
          std::string("TabRowCount 0"), std::string("UseActiveTabFont True"), std::string("DefaultPageIndex 0"),
          std::string("OnPageChanged ") + (boundPageChanged ? "bound" : "unbound")})
        rows.push_back(n + " " + r);
}

void SpeedButtons(Rows& rows, const std::vector<std::string>& names) {
    for (const std::string& n : names)
        rows.push_back(n + " values AutoRepeat False, GrayedInactive True, Margin -1, NumGlyphs 1, RepeatDelay 500, "
                           "RepeatInterval 100, Spacing 1, Transparent False");
}

void Links(Rows& rows, const std::vector<std::string>& names) {
    for (const std::string& n : names)
        for (const char* r : {" HighlightColor clRed", " UseVisitedColor False", " VisitedColor clBlack",
                              " Font clBlue underline"})
            rows.push_back(n + r);
}

void LookOutBar(Rows& rows, const std::string& n) {
    for (const char* r : {" AllowRearrange True", " BackgroundMethod bmNormal", " BorderStyle bsSingle",
                          " ButtonHeight 20", " DrawingStyle dsDefault", " PlaySounds False", " SoundAlias MenuCommand",
                          " ItemFont clWhite height -11", " Images an image list"})
        rows.push_back(n + r);
}

void Controller(Rows& rows, const std::string& n = "controller") {
    rows.push_back(n + " EntryCommands.TableList 'Default' True () 'WordStar' False () 'Grid' False ()");
    rows.push_back(n + " EntryOptions [efoAutoSelect, efoBeepOnError, efoInsertPushes]");
    rows.push_back(n + " Epoch 1900 or 2000");
}

// Each row the window lacks and each row it has that it should not.
void ExpectRows(const fw::TComponent& form, Rows expected) {
    const Rows actual = SettingsOf(form);
    std::sort(expected.begin(), expected.end());
    Rows missing, unexpected;
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(), std::back_inserter(missing));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter(unexpected));
    for (const std::string& r : missing) ADD_FAILURE() << form.Name() << ": expected " << r;
    for (const std::string& r : unexpected) ADD_FAILURE() << form.Name() << ": has " << r;
}

// Every visible tab lies whole inside the band under the pages, and no page reaches into it.
void ExpectTabsAtTheBottom(controls::TUiNotebook& nb) {
    ASSERT_EQ(nb.TabOrientation(), controls::TUiTabOrientation::toBottom);
    const int band = nb.ClientHeight() - nb.TabHeight() * nb.RowCount() - 5;
    for (int i = 0; i < nb.GetPageCount(); ++i) {
        controls::TUiTabPage& page = *nb.GetPage(i);
        EXPECT_EQ(page.Top() + page.Height(), band + 1) << page.Caption();
        if (!page.PageVisible()) continue;
        const fw::TRect r = page.TabRect();
        EXPECT_GE(r.Top, band) << page.Caption();
        EXPECT_LE(r.Bottom, nb.ClientHeight() - 3) << page.Caption();
        EXPECT_GE(r.Left, 0) << page.Caption();
        EXPECT_LE(r.Right, nb.ClientWidth()) << page.Caption();
    }
}

// What each page carries ends above the tabs: no control of a page reaches under them.
void ExpectPagesClearOfTheTabs(controls::TUiNotebook& nb) {
    for (int i = 0; i < nb.GetPageCount(); ++i) {
        controls::TUiTabPage& page = *nb.GetPage(i);
        for (int k = 0; k < page.ControlCount(); ++k) {
            const fw::TControl& c = *page.Controls(k);
            if (!c.Visible()) continue;
            EXPECT_LE(c.Top() + c.Height(), page.Height()) << page.Caption() << ": " << c.Name();
        }
    }
}

class WindowControlsRoad : public AppRoad {};

}  // namespace

TEST_F(WindowControlsRoad, MainWindowCarriesItsTabsAtTheBottomAndItsControlsTheirSettings) {
    CancelAccountForm();
    Run([&] {
        FinishStartup();
        Rows rows;
        // The main window has ten pages.
        Notebook(rows, "UiNotebook1", "toBottom", 10, true);
        std::vector<std::string> buttons;
        for (int i = 1; i <= 12; ++i) buttons.push_back("UiSpeedButton" + fw::IntToStr(i));
        SpeedButtons(rows, buttons);
        Links(rows, {"OldVersion", "HomePageURL", "UiURL1", "UiURL2", "UiURL3", "UiURL4", "UiURL6", "URL1", "UiURL7"});
        LookOutBar(rows, "UiLookOutBar1");
        Controller(rows);
        ExpectRows(*TheMainForm, rows);
        CloseMainWindow();
    });
}

TEST_F(WindowControlsRoad, RestoreWindowCarriesItsTabsAtTheBottom) {
    CancelAccountForm();
    Run([&] {
        FinishStartup();
        Rows rows;
        Notebook(rows, "NoteBook", "toBottom", 7, false);
        Controller(rows);
        ExpectRows(*shell::RestoreForm, rows);
        CloseMainWindow();
    });
}

TEST_F(WindowControlsRoad, GradebookWindowsKeepTheirTabsAtTheTopWithWhiteItemsAndAPictureButton) {
    Seed("exams_and_reports");
    CancelAccountForm();
    Run([&] {
        FinishStartup();
        // The teacher opens a class and goes to its student page by the tab at the top.
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* editor = OpenFirstClass(main);
        ASSERT_NE(editor, nullptr);
        testsupport::FormDriver d = Drive(*editor);
        ClickTab(d, *editor->NBControl, gradebook::kPageStudent);
        Screenshot(*editor, "gradebook-student-page");
        ClickTab(d, *editor->NBControl, gradebook::kPageGradeSheet);
        Screenshot(*editor, "gradebook-grade-sheet");

        Rows rows;
        Notebook(rows, "NBControl", "toTop", 7, true);
        LookOutBar(rows, "LBar");
        SpeedButtons(rows, {"TeamButton", "UiSpeedButton1", "UiSpeedButton2", "UiSpeedButton3"});
        rows.push_back("UiSpeedButton1 glyph a picture");
        Controller(rows, "UiController1");
        ExpectRows(*gradebook::StudentEditor, rows);

        // The import window, made for one run as the gradebook makes it.
        gradebook::TImportFromClasses import(nullptr);
        rows.clear();
        Notebook(rows, "UiNotebook1", "toTop", 2, true);
        Controller(rows);
        ExpectRows(import, rows);
        editor->Close();
        Advance(0);

        CloseMainWindow();
    });
}

// The teacher goes through the main window by its tabs along the bottom edge, then through the
// restore window, filled from two restore lists, by its tabs.
TEST_F(WindowControlsRoad, TabsAlongTheBottomAreClickedThroughOnTheMainAndRestoreWindows) {
    Seed("exams_and_reports");
    CancelAccountForm();
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        controls::TUiNotebook& nb = *TheMainForm->UiNotebook1;
        Screenshot(*TheMainForm, "main-tabs-bottom");
        ExpectTabsAtTheBottom(nb);
        ExpectPagesClearOfTheTabs(nb);
        for (int page : {shell::kPageReports, shell::kPageSupport, shell::kPageBackup, shell::kPageEGift,
                         shell::kPageExams}) {
            ClickTab(main, nb, page);
            ExpectTabsAtTheBottom(nb);
        }
        ClickTab(main, nb, shell::kPageBackup);
        Screenshot(*TheMainForm, "main-tabs-bottom-backup");

        // The restore window, filled from two lists, with its category pages' tabs showing.
        shell::TRestoreForm& restore = *shell::RestoreForm;
        shell::RestoreLists = shell::TRestoreLists{};
        shell::RestoreLists.Of(1) = {{"A.TST", "Algebra", "", 0, true}};
        shell::RestoreLists.Of(3) = {{"P.RPT", "Progress", "", 0, true}};
        restore.FillFromLists();
        Modals.Then([&](testsupport::FormDriver& d) {
            ASSERT_EQ(d.Form().ClassName(), "TRestoreForm");
            controls::TUiNotebook& book = *restore.NoteBook;
            d.ProcessMessages();
            Screenshot(d.Form(), "restore-tabs-bottom");
            ExpectTabsAtTheBottom(book);
            ExpectPagesClearOfTheTabs(book);
            ClickTab(d, book, 3);
            EXPECT_TRUE(restore.LB[3]->Visible());
            ClickTab(d, book, 1);
            ExpectTabsAtTheBottom(book);
            Screenshot(d.Form(), "restore-tabs-bottom-exams");
            ClickTab(d, book, 0);
            d.Click("Button2");
        });
        restore.ShowModal();
        ASSERT_FALSE(Modals.FormsShown().empty());
        EXPECT_EQ(Modals.FormsShown().back(), "TRestoreForm");
        CloseMainWindow();
    });
}

}  // namespace window_controls_road_test
