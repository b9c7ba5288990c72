// Every window of the program at its own size on a small and a large screen: each is opened,
// its captions, labels, buttons, check boxes, radio buttons, tabs, grid headings and edits are
// measured against the area their control draws text in (a word-wrapped label's lines against
// its height too), the window with the frame the window manager draws round it must lie
// inside the screen's work area, and a screenshot of it is kept. A class opened as the teacher
// opens it pops up its planner, which is checked the same way, before and after it shows its
// month; the category and term grids' cells and the exam editor's question box are measured
// as well.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "controls/notebook.h"
#include "exams/edit_question.h"
#include "exams/post_exams.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/system/screen.h"
#include "framework/widgets/application.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/import_from_classes.h"
#include "gradebook/student_editor.h"
#include "gradebook/team_mgm.h"
#include "grid/datagrid/combo_grid.h"
#include "grid/datagrid/data_grid.h"
#include "grid/model/lines.h"
#include "lessons/lessons_window.h"
#include "reports/object_editors.h"
#include "richtext/editor/component/rich_text.h"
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

// How much of the control's height its parents leave visible, from its own top edge.
int VisibleHeight(const fw::TControl& control) {
    int top = 0, bottom = control.Height();
    const fw::TControl* c = &control;
    int offset = 0;  // the control's top edge in the coordinates of c's parent
    while (fw::TWinControl* parent = c->Parent()) {
        offset += c->Top();
        bottom = std::min(bottom, parent->ClientHeight() - offset);
        top = std::max(top, -offset);
        if (dynamic_cast<fw::TCustomForm*>(parent)) break;
        c = parent;
    }
    return std::max(0, bottom - top);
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
// left edge to the first of them that covers part of its height, less what one reaching over
// its left edge hides.
int UncoveredWidth(const fw::TControl& label) {
    int width = label.Width(), coveredLeft = 0;
    const fw::TWinControl* parent = label.Parent();
    if (!parent) return width;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const fw::TControl* c = parent->Controls(i);
        if (c == &label || !c->Visible() || !dynamic_cast<const fw::TWinControl*>(c)) continue;
        // An edge over the top or bottom two rows of the text cell (its leading) hides no glyph.
        const bool across = c->Top() < label.Top() + label.Height() - 2 && label.Top() + 2 < c->Top() + c->Height();
        if (!across) continue;
        if (c->Left() >= label.Left() && c->Left() < label.Left() + width) width = c->Left() - label.Left();
        // One that reaches over the label's left edge hides its first letters.
        if (c->Left() < label.Left() && c->Left() + c->Width() > label.Left()) coveredLeft = std::max(coveredLeft, c->Left() + c->Width() - label.Left());
    }
    return std::max(0, width - coveredLeft);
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
                // Each word fits across, and the lines the label breaks the text into at its
                // width fit down inside it and what its parents show of it.
                std::istringstream words(text);
                for (std::string word; words >> word;) Need(c, text, canvas.TextWidth(word), visible);
                if (auto* shown = qobject_cast<QLabel*>(c.Widget())) {
                    const QRect lines = shown->fontMetrics().boundingRect(QRect(0, 0, std::max(1, c.Width()), 100000),
                                                                          Qt::TextWordWrap, shown->text());
                    Need(c, "lines of " + text, lines.height(), std::min(c.Height(), VisibleHeight(c)));
                }
                return;
            }
            Need(c, text, WidestLine(canvas, text), std::min(visible, UncoveredWidth(*label)));
        } else if (auto* edit = dynamic_cast<fw::TEdit*>(&c)) {
            MeasureEdit(*edit, visible);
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

    // A line edit shows its whole text from the first letter, unscrolled, when the text and the
    // cursor fit inside its frame less the two-pixel margins the edit keeps on each side.
    void MeasureEdit(fw::TEdit& e, int visible) {
        auto* line = qobject_cast<QLineEdit*>(e.Widget());
        const std::string text = e.Text();
        if (!line || text.empty() || line->echoMode() != QLineEdit::Normal) return;
        QStyleOptionFrame panel;
        panel.initFrom(line);
        panel.rect = line->rect();
        panel.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, line) : 0;
        panel.state |= QStyle::State_Sunken;
        const QRect contents = line->style()->subElementRect(QStyle::SE_LineEditContents, &panel, line)
                                   .marginsRemoved(line->textMargins());
        const int needed = line->fontMetrics().horizontalAdvance(line->text()) + 1;
        Need(e, text, needed, std::min(contents.width(), contents.width() - (e.Width() - visible)) - 4);
    }

    // A tab shows its caption between 6-pixel margins.
    void MeasureTabs(controls::TUiNotebook& book) {
        // The notebook places its tabs when it draws them: drawn first, as the screen shows it.
        book.Invalidate();
        book.PaintBuffer();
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

public:
    // The text cells of a grid's rows: a cell shows its text from three pixels in up to its
    // grid line, or up to a pixel before the drop-down button the cell shows (its light edge).
    void MeasureCells(grid::TgdGrid& g) {
        fw::TCanvas canvas;
        canvas.Font().Assign(*g.Font());
        for (int row = g.FixedRowCount() + 1; row <= g.Rows(); ++row)
            for (int col = g.FixedColCount() + 1; col <= g.Cols(); ++col) {
                const int displayCol = g.DataToDisplayCol(col), displayRow = g.DataToDisplayRow(row);
                const std::string text = fw::VarToStr(g.GetCellValue(col, row).Value());
                if (text.empty()) continue;
                const fw::TRect cell = g.CellBounds(displayCol, displayRow);
                if (cell.IsEmpty()) continue;
                const fw::TRect button = g.CellButtonRect(displayCol, displayRow);
                const bool lines = g.GridLines() == grid::TgdGridLines::glVertLines || g.GridLines() == grid::TgdGridLines::glBoth;
                const int right = button.IsEmpty() ? cell.Right - (lines ? 1 : 0) : button.Left;
                Need(g, "cell " + text, canvas.TextWidth(text) + (button.IsEmpty() ? 0 : 1), right - (cell.Left + 3));
            }
    }
};

struct ScreenSize {
    int width, height;
};

class WindowFitRoad : public AppRoad, public ::testing::WithParamInterface<ScreenSize> {
protected:
    WindowFitRoad() : screen_(GetParam().width, GetParam().height) {
        // A task bar along the bottom and a window manager that frames every window with a
        // title bar, as the teacher's desktop has.
        screen_.SetWorkArea(fw::Rect(0, 0, GetParam().width, GetParam().height - 30));
        screen_.SetWindowFrame(fw::Rect(4, 40, 4, 4));
        old_ = fw::SetScreenService(&screen_);
    }
    ~WindowFitRoad() override { fw::SetScreenService(old_); }

    // Shows the window at its own size, checks it and keeps its picture (named after the
    // window, and the state it is in when given).
    void OpenAndCheck(fw::TCustomForm& form, const std::string& size, const std::string& state = "") {
        const bool wasVisible = form.Visible();
        if (!wasVisible) form.Show();
        fw::EnsureApplication()->ProcessMessages();
        const fw::TRect work = fw::Screen->WorkAreaRect();
        const fw::TRect r = form.OuterRect();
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
        Screenshot(form, form.ClassName() + (state.empty() ? "" : "-" + state));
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

        // The exam editor's question box: the first line of a question stands inside the box's
        // frame, whose top and left lines stay whole beside the text. What is measured is the
        // painting, so the line goes in through the box's own text input; the exam roads type
        // their questions key by key.
        {
            exams::TEditQuestion& question = *exams::EditQuestion;
            question.Show();
            testsupport::FormDriver q = Drive(question);
            richtext::TRtRichText& box = *question.QuestionEditor;
            box.InsertTextRun("Which animal is the largest?", nullptr);
            box.Reformat();
            q.ProcessMessages();
            const QImage picture = box.Widget()->grab().toImage();
            const fw::TColor line = fw::ColorToRGB(fw::clWindowFrame);
            const QRgb frame = qRgb(line & 0xFF, (line >> 8) & 0xFF, (line >> 16) & 0xFF);
            int broken = 0, ink = 0;
            for (int x = 0; x < box.ClientWidth(); ++x) broken += picture.pixel(x, 0) != frame;
            for (int y = 0; y < box.ClientHeight(); ++y) broken += picture.pixel(0, y) != frame;
            for (int y = 1; y < 20; ++y)
                for (int x = 1; x < box.ClientWidth() - 1; ++x) ink += qGray(picture.pixel(x, y)) < 128;
            EXPECT_EQ(broken, 0) << "the question's first line covers the frame (" << size << ")";
            EXPECT_GT(ink, 100) << "no question text shows (" << size << ")";
            Screenshot(question, "TEditQuestion-question-typed");
            question.Hide();
        }

        // A class opened as the teacher opens it: its planner pops up beside the gradebook.
        testsupport::FormDriver main = Drive(*shell::TheMainForm);
        gradebook::TStudentEditor* book = OpenFirstClass(main);
        ASSERT_NE(book, nullptr);
        lessons::TLessons& planner = *lessons::Lessons;
        ASSERT_TRUE(planner.Visible()) << "the planner pops up when the class opens";
        OpenAndCheck(planner, size, "popped-up");
        testsupport::FormDriver p = Drive(planner);
        p.Click("BitBtn2");  // Show Month
        OpenAndCheck(planner, size, "month-shown");
        p.Click("OkButton");
        Advance(0);
        book->BringToFront();
        Advance(0);
        testsupport::FormDriver b = Drive(*book);
        // On the Categories/Terms page the teacher adds a category and picks "Homework" from
        // its Description list with the keys; the category and term grids then show every text
        // whole, beside the cells' drop-down buttons.
        ASSERT_TRUE(yearroad::ClickGradebookPage(b, *book, gradebook::kPageCategories));
        grid::TgdGrid& categories = *book->CategoryGrid;
        b.Click("AddCategory");
        ASSERT_EQ(categories.Rows(), 2);
        ASSERT_EQ(categories.CurrentDataRow(), 2);
        ASSERT_EQ(categories.CurrentDataCol(), 1);
        b.PressKey(fw::VK_DOWN, {fw::ssAlt});
        Advance(0);
        ASSERT_TRUE(categories.ComboDroppedDown());
        grid::TgdComboGrid& names = *categories.CurrentComboList();
        for (int k = 0; k < 6 && fw::VarToStr(names.GetCellValue(1, names.CurrentDataRow()).Value()) != "Homework"; ++k)
            b.PressKey(fw::VK_DOWN);
        b.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_FALSE(categories.ComboDroppedDown());
        ASSERT_EQ(fw::VarToStr(categories.GetCellValue(1, 2).Value()), "Homework");
        TextFit cells;
        cells.MeasureCells(*book->CategoryGrid);
        cells.MeasureCells(*book->TermGrid);
        for (const Cut& c : cells.Cuts())
            ADD_FAILURE() << c.who << " \"" << c.text << "\" needs " << c.needed << " pixels, has " << c.available << " (" << size << ")";
        Screenshot(*book, "categories");
        b.Click("OkButton");
        Advance(0);
        CloseMainWindow();
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFitRoad, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 1024}),
                         [](const ::testing::TestParamInfo<ScreenSize>& p) {
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace window_fit_road_test
