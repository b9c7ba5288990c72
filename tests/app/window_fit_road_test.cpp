// Every window of the program at its own size on a small and a large screen: each is opened,
// its captions, labels, buttons, check boxes, radio buttons, tabs and grid headings are
// measured with the framework's text metrics against the area their control draws text in,
// the window must lie inside the screen's work area, and a screenshot of it is kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "controls/notebook.h"
#include "exams/post_exams.h"
#include "framework/graphics/canvas.h"
#include "framework/system/screen.h"
#include "framework/widgets/application.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/import_from_classes.h"
#include "gradebook/team_mgm.h"
#include "grid/datagrid/data_grid.h"
#include "grid/model/lines.h"
#include "reports/object_editors.h"
#include "reports/reports_form.h"
#include "shell/html_message.h"
#include "shell/main_window.h"
#include "shell/proxy_dialog.h"
#include "shell/save_on_server.h"
#include "spell/spell_dialogs.h"

namespace window_fit_road_test {

using approad::AppRoad;

namespace {

// The text as the control shows it: "&&" is one "&", a single "&" only underlines.
std::string ShownText(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

int WidestLine(fw::TCanvas& c, const std::string& text) {
    int widest = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        widest = std::max(widest, c.TextWidth(line));
    }
    return widest;
}

// How much of the control's width its parents leave visible, from its own left edge.
int VisibleWidth(const fw::TControl& control) {
    int left = 0, right = control.Width();
    const fw::TControl* c = &control;
    int offset = 0;  // the control's left edge in the coordinates of c's parent
    while (fw::TWinControl* parent = c->Parent()) {
        offset += c->Left();
        right = std::min(right, parent->ClientWidth() - offset);
        left = std::max(left, -offset);
        if (dynamic_cast<fw::TCustomForm*>(parent)) break;
        c = parent;
    }
    return std::max(0, right - left);
}

// A label is drawn on its parent under the windowed controls beside it: the width from its
// left edge to the first of them that covers part of its height.
int UncoveredWidth(const fw::TControl& label) {
    int width = label.Width();
    const fw::TWinControl* parent = label.Parent();
    if (!parent) return width;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const fw::TControl* c = parent->Controls(i);
        if (c == &label || !c->Visible() || !dynamic_cast<const fw::TWinControl*>(c)) continue;
        // An edge over the top or bottom two rows of the text cell (its leading) hides no glyph.
        const bool across = c->Top() < label.Top() + label.Height() - 2 && label.Top() + 2 < c->Top() + c->Height();
        if (across && c->Left() >= label.Left() && c->Left() < label.Left() + width) width = c->Left() - label.Left();
    }
    return width;
}

// The width Qt's style gives the text of a button, check box or radio button.
int StyleContentsWidth(fw::TControl& control, QStyle::SubElement element) {
    QWidget* w = control.Widget();
    QStyleOptionButton option;
    option.initFrom(w);
    option.rect = QRect(0, 0, control.Width(), control.Height());
    const QRect r = w->style()->subElementRect(element, &option, w);
    return r.width();
}

// Windows that paint a visible text of their own: who, what, needed and available width.
struct Cut {
    std::string who, text;
    int needed, available;
};

class TextFit {
public:
    void Check(fw::TCustomForm& form) { Walk(form); }
    const std::vector<Cut>& Cuts() const { return cuts_; }

private:
    void Need(const fw::TControl& c, const std::string& text, int needed, int available) {
        if (needed > available) cuts_.push_back({c.Name() + " (" + c.ClassName() + ")", text, needed, available});
    }

    void Walk(fw::TControl& c) {
        // Every page of a notebook is checked, not only the one in front.
        auto* page = dynamic_cast<controls::TUiTabPage*>(&c);
        if (page ? !page->PageVisible() : !c.Visible()) return;
        Measure(c);
        if (auto* w = dynamic_cast<fw::TWinControl*>(&c))
            for (int i = 0; i < w->ControlCount(); ++i) Walk(*w->Controls(i));
    }

    void Measure(fw::TControl& c) {
        fw::TCanvas canvas;
        canvas.Font().Assign(*c.Font());
        const std::string text = ShownText(c.Caption());
        const int visible = std::min(c.Width(), VisibleWidth(c));
        if (auto* label = dynamic_cast<fw::TLabel*>(&c)) {
            if (text.empty()) return;
            if (label->WordWrap()) {
                // Each word fits across, and the lines it takes fit down.
                std::istringstream words(text);
                for (std::string word; words >> word;) Need(c, text, canvas.TextWidth(word), visible);
                return;
            }
            Need(c, text, WidestLine(canvas, text), std::min(visible, UncoveredWidth(*label)));
        } else if (dynamic_cast<fw::TButton*>(&c)) {
            if (text.empty()) return;
            int area = std::min(StyleContentsWidth(c, QStyle::SE_PushButtonContents), visible);
            if (auto* bit = dynamic_cast<fw::TBitBtn*>(&c); bit && !bit->Glyph().Empty())
                area -= bit->Glyph().Width() / std::max(1, bit->NumGlyphs()) + bit->Spacing();
            Need(c, text, canvas.TextWidth(text), area);
        } else if (dynamic_cast<fw::TCheckBox*>(&c)) {
            if (text.empty()) return;
            const int contents = StyleContentsWidth(c, QStyle::SE_CheckBoxContents);
            Need(c, text, canvas.TextWidth(text), std::min(contents, contents - (c.Width() - visible)));
        } else if (dynamic_cast<fw::TRadioButton*>(&c)) {
            if (text.empty()) return;
            const int contents = StyleContentsWidth(c, QStyle::SE_RadioButtonContents);
            Need(c, text, canvas.TextWidth(text), std::min(contents, contents - (c.Width() - visible)));
        } else if (dynamic_cast<fw::TGroupBox*>(&c) || dynamic_cast<fw::TRadioGroup*>(&c)) {
            if (!text.empty()) Need(c, text, canvas.TextWidth(text), visible - 16);
        } else if (auto* book = dynamic_cast<controls::TUiNotebook*>(&c)) {
            MeasureTabs(*book);
        } else if (auto* grid = dynamic_cast<grid::TgdBaseGrid*>(&c)) {
            MeasureHeadings(*grid);
        }
    }

    // A tab shows its caption between 6-pixel margins.
    void MeasureTabs(controls::TUiNotebook& book) {
        for (int i = 0; i < book.GetPageCount(); ++i) {
            controls::TUiTabPage* page = book.GetPage(i);
            if (!page->PageVisible()) continue;
            const fw::TRect r = page->TabRect();
            const bool vertical = book.TabOrientation() == controls::TUiTabOrientation::toLeft ||
                                  book.TabOrientation() == controls::TUiTabOrientation::toRight;
            const int across = vertical ? r.Height() : r.Width();
            if (across <= 0) continue;
            fw::TCanvas canvas;
            canvas.Font().Assign(i == book.PageIndex() && book.UseActiveTabFont() ? book.ActiveTabFont() : *page->Font());
            const std::string text = ShownText(page->Caption());
            Need(book, "tab " + text, canvas.TextWidth(text), across - 12);
        }
    }

    // A heading shows its text inside the column less the grid line and two-pixel margins;
    // a heading that wraps needs each word to fit and its lines to fit the heading's height.
    void MeasureHeadings(grid::TgdBaseGrid& g) {
        if (!g.HeadingOn()) return;
        fw::TCanvas canvas;
        canvas.Font().Assign(g.HeadingFont());
        for (int display = g.FixedColCount(); display < g.ColCount(); ++display) {
            const int width = g.GetColWidth(display);
            grid::TgdCol* col = g.ColObject(g.DisplayToDataCol(display));
            if (width <= 0 || !col || !col->Visible()) continue;
            const std::string text = col->Heading();
            if (text.empty()) continue;
            const int area = width - 5;
            if (canvas.TextWidth(text) <= area) continue;
            const int lines = std::max(1, (g.HeadingHeight() - 2) / std::max(1, canvas.TextHeight("Wy")));
            int used = 1, line = 0;
            std::istringstream words(text);
            bool fits = lines > 1;
            for (std::string word; fits && words >> word;) {
                const int w = canvas.TextWidth(word), space = canvas.TextWidth(" ");
                if (w > area) fits = false;
                else if (line > 0 && line + space + w > area) {
                    ++used;
                    line = w;
                } else
                    line += (line > 0 ? space : 0) + w;
            }
            if (!fits || used > lines) Need(g, "heading " + text, canvas.TextWidth(text), area);
        }
    }

    std::vector<Cut> cuts_;
};

struct ScreenSize {
    int width, height;
};

class WindowFitRoad : public AppRoad, public ::testing::WithParamInterface<ScreenSize> {
protected:
    WindowFitRoad() : screen_(GetParam().width, GetParam().height) {
        // A task bar along the bottom, as the teacher's desktop has.
        screen_.SetWorkArea(fw::Rect(0, 0, GetParam().width, GetParam().height - 30));
        old_ = fw::SetScreenService(&screen_);
    }
    ~WindowFitRoad() override { fw::SetScreenService(old_); }

    // Shows the window at its own size, checks it and keeps its picture.
    void OpenAndCheck(fw::TCustomForm& form, const std::string& size) {
        const bool wasVisible = form.Visible();
        if (!wasVisible) form.Show();
        fw::EnsureApplication()->ProcessMessages();
        const fw::TRect work = fw::Screen->WorkAreaRect();
        const fw::TRect r = form.BoundsRect();
        EXPECT_TRUE(r.Left >= work.Left && r.Top >= work.Top && r.Right <= work.Right && r.Bottom <= work.Bottom)
            << form.ClassName() << " at " << r.Left << "," << r.Top << " - " << r.Right << "," << r.Bottom << " on " << size;
        TextFit fit;
        fit.Check(form);
        for (const Cut& c : fit.Cuts())
            ADD_FAILURE() << form.ClassName() << ": " << c.who << " \"" << c.text << "\" needs " << c.needed << " pixels, has "
                          << c.available << " (" << size << ")";
        // The big windows open in the middle of the screen (the gradebook over the main
        // window, itself in the middle), the reports window over the whole work area.
        const std::string name = form.ClassName();
        if (name == "TEditTest" || name == "TStudentEditor" || name == "TTheMainForm") {
            EXPECT_LE(std::abs((r.Left + r.Right) - (work.Left + work.Right)), 1) << name << " across";
            EXPECT_LE(std::abs((r.Top + r.Bottom) - (work.Top + work.Bottom)), 1) << name << " down";
        }
        if (name == "TReportsForm") {
            EXPECT_EQ(r, work) << name;
        }
        Screenshot(form, form.ClassName());
        // The menus of the window, dropped down: separators are lines.
        if (fw::TMainMenu* menu = form.Menu())
            for (int i = 0; i < menu->Items()->Count(); ++i) {
                fw::TMenuItem* item = menu->Items()->Items(i);
                if (item->Count() == 0) continue;
                QMenu* drop = item->SubMenu();
                drop->adjustSize();
                const std::string path = testsupport::SnapshotFolder() + "app/" + TestName() + "-" + form.ClassName() + "-menu" +
                                         std::to_string(i) + ".png";
                EXPECT_TRUE(drop->grab().save(QString::fromStdString(path))) << path;
            }
        if (!wasVisible) form.Hide();
    }

private:
    static std::string TestName() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }
    fw::TFixedScreen screen_;
    fw::IScreenService* old_ = nullptr;
};

}  // namespace

TEST_P(WindowFitRoad, EveryWindowShowsAllItsTextInsideTheScreen) {
    Seed("exams_and_reports");
    const std::string size = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        // Every window the program made, the main window first.
        std::vector<fw::TCustomForm*> forms;
        for (int i = 0; i < fw::Screen->FormCount(); ++i) forms.push_back(fw::Screen->Forms(i));
        std::set<std::string> seen;
        // Windows that size their grids as they are filled, filled as their openers do.
        exams::PostExamsResults->FillResults("Space Unit Test");
        for (fw::TCustomForm* f : forms) {
            if (f->DropDown() || !seen.insert(f->ClassName()).second) continue;
            OpenAndCheck(*f, size);
        }
        EXPECT_GE(seen.size(), 40u) << "the start-up makes the program's windows";
        // The windows made when they are needed.
        std::vector<std::unique_ptr<fw::TCustomForm>> made;
        made.push_back(std::make_unique<shell::THTMLMessage>(nullptr));
        made.push_back(std::make_unique<shell::TProxyForm>(nullptr));
        made.push_back(std::make_unique<shell::TLogonForm>(nullptr));
        made.push_back(std::make_unique<gradebook::TImportFromClasses>(nullptr));
        made.push_back(std::make_unique<gradebook::TNewTeam>(nullptr));
        made.push_back(std::make_unique<reports::TEditReportTextObject>(reports::ReportsForm));
        made.push_back(std::make_unique<reports::TEditReportGridObject>(reports::ReportsForm));
        made.push_back(std::make_unique<reports::TEditReportAttndObject>(reports::ReportsForm));
        made.push_back(std::make_unique<spell::TWPSpellDlgForm>(nullptr));
        made.push_back(std::make_unique<spell::TMSSpellDlg>(nullptr));
        made.push_back(std::make_unique<spell::TW96SpellDlg>(nullptr));
        for (auto& f : made) {
            if (auto* spelling = dynamic_cast<spell::TSpellDialogForm*>(f.get())) spelling->SetLabels();
            OpenAndCheck(*f, size);
        }
        made.clear();
        CloseMainWindow();
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFitRoad, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 1024}),
                         [](const ::testing::TestParamInfo<ScreenSize>& p) {
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace window_fit_road_test
