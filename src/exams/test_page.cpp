// The drawing pass of the test page: page background, header with the test's field lines,
// sections with their points, the keep-with-next rule on paper, hit tests of the waiting click
// and the page's size on screen. Questions are drawn in test_page_question.cpp.
#include "exams/test_page.h"

#include <algorithm>

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/graded_exams.h"
#include "data/test_model.h"
#include "framework/core/pascal.h"
#include "reports/page_margins.h"

namespace exams {

using reports::PageMargins;

namespace {

std::string Plural(double value) { return value == 1 ? "" : "s"; }

}  // namespace

std::string TTestPage::QuestionPointsText(double points) {
    return "(" + data::FormatUpTo2Decimals(points) + " pt" + Plural(points) + ")";
}

std::string TTestPage::SectionPointsText(int s) {
    const double total = data::SectionPoints(s);
    const data::TPointsVary vary = data::SectionPointsVary(s);
    // An empty section has no common value to show.
    if (!vary.Varies && data::SectionQuestionCount(s) > 0)
        return "(" + data::FormatUpTo2Decimals(vary.Common) + " point" + Plural(vary.Common) + " each; " +
               fw::FloatToStr(total) + " point" + Plural(total) + " total)";
    return "(" + fw::FloatToStr(total) + " point" + Plural(total) + ")";
}

int32_t TTestPage::NumberColumn() const {
    const int count = data::TotalQuestionCount();
    const int k = count / 10 + 1;
    const int32_t column = TextWidthOf(std::string(static_cast<size_t>(k), 'Z') + "." + kAnswerBlank + "  ");
    // The column grows a letter every ten questions: a long test's would leave its questions
    // no room (a thousand questions give 101 letters, wider than the page, and every question
    // would stand beyond the page's edge). It takes at most two thirds of the usable width,
    // never less than the last number and the blank need.
    const int32_t widest = TextWidthOf(fw::IntToStr(count) + "." + kAnswerBlank + "  ");
    return std::min(column, std::max(UsableWidth() * 2 / 3, widest));
}

void TTestPage::RedrawTest() {
    if (DrawingNow) {
        DrawAgain = true;
        return;
    }
    do {
        DrawTestPage();
        if (DrawAgain) ClickRedraw = false;
    } while (DrawAgain);
}

void TTestPage::BeginClick(int32_t x, int32_t y) {
    data::ResetSelectionFlags(true, PickerMode);
    HeaderWasSelected = HeaderSelected;
    HeaderSelected = false;
    ClickPoint = {x, y, x + 15, y + LineHeight};
}

bool TTestPage::ScreenHitTest() const { return ClickWaiting() && !PrinterOutput; }

bool TTestPage::TakeClick(int32_t top, int32_t bottom) {
    const fw::TRect item{PageX(0), top, PageX(UsableWidth()), bottom};
    const bool hit = item.Left < ClickPoint.Right && ClickPoint.Left < item.Right && item.Top < ClickPoint.Bottom &&
                     ClickPoint.Top < item.Bottom;
    if (hit) ClickPoint.Left = -1;
    return hit;
}

void TTestPage::BeginSelectedItem(int32_t y) {
    SelectedItem = true;
    // The selection shows on screen only; paper (a graded exam printed from the grading view
    // keeps the question graded last selected) stays black.
    if (!PrinterOutput) Font().SetColor(kSelectedColor);
    if (!MeasureOnly && !SizingPass) {
        if (OnEditButtons) OnEditButtons();
        SelectedTop = y;
    }
}

void TTestPage::EndSelectedItem(int32_t y) {
    SelectedItem = false;
    Font().SetColor(fw::clBlack);
    if (!MeasureOnly && !SizingPass) SelectedBottom = y;
}

void TTestPage::DrawTestPage() {
    DrawAgain = false;
    DrawingNow = true;
    KeepWithNextDone = true;
    SelectedItem = false;
    NeededWidth = 0;
    struct EndOfPass {
        TTestPage& page;
        ~EndOfPass() {
            page.DiscardPendingSheet();
            page.SizingPass = false;
            page.MeasureOnly = false;
            page.DrawingNow = false;
        }
    } endOfPass{*this};
    if (PrinterOutput && !PrintedCopy) return;
    LineRightMax = 0;
    if (OnCaption) OnCaption();
    const double total = data::TestTotalPoints();
    if (OnUndoVisible) OnUndoVisible(data::UndoPosition != -1);
    ResetPageFont();
    CentreLines = MeasureOnly = false;
    ItemNumber = -1;
    SelectedTop = SelectedBottom = 0;
    data::RecomputeTestPoints();
    if (OnEditButtons) OnEditButtons();
    IndentX = WrapLimit = -1;
    int32_t y = PageMargins.Top;
    QuestionNumber = 0;
    if (ShowAnswerKeyTitle) {
        SetBold(true);
        CentreLines = true;
        DrawLine("ANSWER KEY", 0, y);
        CentreLines = false;
        SetBold(false);
    }
    if (ShowExamCode) DrawLine("Exam Code: " + ExamCode, 0, y);
    if (OnTotalPoints) OnTotalPoints("Test Points: " + data::FormatUpTo2Decimals(total));
    const int32_t startY = y;
    const std::vector<data::sectiontype*> sections = data::SectionList(data::CurrentTest);
    if (!PrinterOutput && SizingPassNeeded) {
        SizingPass = MeasureOnly = true;
        const fw::TRect click = ClickPoint;
        ClickPoint.Left = -1;  // a sizing pass never takes the click
        DrawPageHeader(y);
        DrawBubbleSheet(y);
        for (size_t s = 0; s < sections.size(); ++s) DrawSection(*sections[s], static_cast<int>(s) + 1, y);
        ClickPoint = click;
        const int32_t oldW = Surface()->Width(), oldH = Surface()->Height();
        ApplyPageSize(y, true);
        if (Surface()->Width() != oldW || Surface()->Height() != oldH) {
            DrawAgain = true;
            return;
        }
        SizingPassNeeded = false;
        SizingPass = MeasureOnly = false;
        y = startY;
        ItemNumber = -1;
        QuestionNumber = 0;
        KeepWithNextDone = true;
        ResetPageFont();
    }
    if (!PrinterOutput) {
        if (ClickRedraw) ClickRedraw = false;
        else DrawPageBackground();
    }
    if (!DrawPageHeader(y)) return;
    DrawBubbleSheet(y);
    for (size_t s = 0; s < sections.size(); ++s)
        if (!DrawSection(*sections[s], static_cast<int>(s) + 1, y)) return;
    if (!PrinterOutput) {
        const int32_t oldW = Surface()->Width(), oldH = Surface()->Height();
        ApplyPageSize(y, false);
        if (Surface()->Width() != oldW || Surface()->Height() != oldH) DrawAgain = true;
    }
}

void TTestPage::ApplyPageSize(int32_t contentBottom, bool sizingPass) {
    TPageSurface* screen = Surface();
    if (!screen->IsScreen()) return;
    const int32_t h = std::max(contentBottom + PageMargins.Bottom, ScrollBoxHeight);
    int32_t height = screen->Height();
    if (sizingPass) {
        if (height < h) height = h + 250;
        else if (height > h + LineHeight + 500) height = h + 150;
    } else if (height < h || height > h + LineHeight) {
        height = h;
    }
    int32_t width = screen->Width();
    if (ScrollBoxWidth > 0) width = std::max(ScrollBoxWidth - 15, NeededWidth);
    if (width == screen->Width() && height == screen->Height()) return;
    screen->Resize(width, height);
    if (OnPageSize) OnPageSize(width, height);
}

void TTestPage::DrawPageBackground() {
    fw::TCanvas& c = Canvas();
    const int32_t w = Surface()->Width(), h = Surface()->Height();
    const fw::TRect page{PageMargins.Left - 3, PageMargins.Top - 3, w - PageMargins.Right + 3,
                         h - PageMargins.Bottom + 3};
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(kSurroundColor);
    c.FillRect({0, 0, w, page.Top});
    c.FillRect({0, page.Bottom, w, h});
    c.FillRect({0, page.Top, page.Left, page.Bottom});
    c.FillRect({page.Right, page.Top, w, page.Bottom});
    c.Brush().SetColor(fw::clWhite);
    c.FillRect(page);
    c.Brush().SetColor(fw::clBlack);
    c.FrameRect(page);
    c.Pen().SetColor(fw::clBlack);
    for (int32_t i = 0; i < 4; ++i) {
        c.MoveTo(page.Left + 4, page.Bottom + i);
        c.LineTo(page.Right + i, page.Bottom + i);
        c.LineTo(page.Right + i, page.Top + 4);
    }
    c.Brush().SetColor(fw::clWhite);
}

bool TTestPage::DrawPageHeader(int32_t& y) {
    // The grading view puts the score (or the class statistics) above the test's own header.
    DrawGradingHeader(y);
    BlankLine(y);
    const int32_t top = y;
    SetBold(true);
    // In the grading view a click selects a question to grade; the headers take none.
    if (ScreenHitTest() && !GradingView) {
        const bool measuring = MeasureOnly;
        MeasureOnly = true;
        int32_t bottom = y;
        DrawTestHeaderBlock(bottom);
        MeasureOnly = measuring;
        if (TakeClick(top, bottom)) {
            HeaderSelected = true;
            if (HeaderWasSelected && !PickerMode) {
                SetBold(false);
                if (OnTestOptions) OnTestOptions();
                return false;
            }
        }
    }
    if (HeaderSelected) BeginSelectedItem(y);
    DrawTestHeaderBlock(y);
    BlankLine(y);
    if (HeaderSelected) EndSelectedItem(y);
    SetBold(false);
    return true;
}

void TTestPage::DrawTestHeaderBlock(int32_t& y) {
    CentreLines = true;
    DrawWrappedText(data::CurrentTest.TestName, 0, y);
    CentreLines = false;
    DrawTestFields(y);
    DrawWrappedText(data::CurrentTest.TestHeader, 0, y);
}

void TTestPage::DrawTestFields(int32_t& y) {
    const std::vector<std::string>& fields = data::CurrentTest.F;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& name = fields[i];
        BlankLine(y);
        int32_t x = IndentX > 0 ? IndentX : 0;
        DrawTextAt(name + ":", x, y);
        x += 15;
        std::string value;
        if (ExamOnView()) {
            // A handed-in exam carries the student's own entry for each field.
            const std::vector<std::string>& entered = data::ViewedExam->EnteredFields;
            if (i < entered.size()) value = entered[i];
        } else if (PrintedCopy && PrintStudentName && PrintClass && name == "Name") {
            value = data::GetStudentField(*PrintClass, 1, PrintStudent);
        }
        std::string line = value.empty() ? std::string() : "_" + value;
        // Filled until the line reaches 25 pixels short of the usable width: the last "_"
        // may cross that mark by part of its width.
        while (TextWidthOf(line) + x + 25 < UsableWidth()) line += "_";
        if (!value.empty()) SetUnderline(true);
        DrawTextAt(line, x, y);
        SetUnderline(false);
        y += LineHeight;
    }
    if (!fields.empty()) BlankLine(y);
}

void TTestPage::DrawSectionHeader(const data::sectiontype& section, int s, int32_t& y) {
    std::string name = fw::Trim(section.N), description = fw::Trim(section.D);
    if (name.empty() && description.empty()) description = "Section ...";
    SetBold(true);
    DrawWrappedText(name, 0, y);
    SetBold(false);
    if (!description.empty()) DrawWrappedText(description, 0, y);
    DrawLine(SectionPointsText(s), 0, y);
    BlankLine(y);
}

int32_t TTestPage::MeasureQuestion(data::questiontype& q, int s) {
    const bool measuring = MeasureOnly;
    MeasureOnly = true;
    int32_t y = 0;
    DrawQuestion(q, s, y);
    MeasureOnly = measuring;
    return y;
}

bool TTestPage::DrawSection(data::sectiontype& section, int s, int32_t& y) {
    ++ItemNumber;
    std::vector<data::questiontype*> questions = data::QuestionList(section);
    const bool onPaper = PrinterOutput && !MeasureOnly && !SizingPass;
    if (onPaper) {
        // The header is kept on the page of its first question.
        const bool measuring = MeasureOnly;
        MeasureOnly = true;
        int32_t h = 0;
        DrawSectionHeader(section, s, h);
        MeasureOnly = measuring;
        if (!questions.empty()) h += MeasureQuestion(*questions.front(), s);
        if (s == 1) {
            KeepWithNextDone = true;
        } else if (PageBreakIfNeeded(y, h)) {
            y = PageMargins.Top;
            KeepWithNextDone = true;
        } else {
            KeepWithNextDone = false;
        }
    }
    if (ScreenHitTest() && !GradingView) {
        const bool measuring = MeasureOnly;
        MeasureOnly = true;
        int32_t bottom = y;
        DrawSectionHeader(section, s, bottom);
        MeasureOnly = measuring;
        if (TakeClick(y, bottom)) {
            section.Selected = 1;
            if (PickerMode) {
                section.Checked = section.Checked ? 0 : 1;
            } else if (section.Checked) {
                if (OnEditSection) OnEditSection(s);
                return false;
            }
        }
    }
    if (section.Selected) BeginSelectedItem(y);
    DrawSectionHeader(section, s, y);
    if (section.Selected) EndSelectedItem(y);
    for (size_t i = 0; i < questions.size(); ++i) {
        data::questiontype& q = *questions[i];
        if (ScreenHitTest()) {
            int32_t bottom = y + MeasureQuestion(q, s) + LineHeight;
            if (TakeClick(y, bottom)) {
                q.Selected = 1;
                if (PickerMode) {
                    q.Checked = q.Checked ? 0 : 1;
                } else if (q.Checked && (!GradingView || ExamOnView())) {
                    // The editor opens the question; the grading view grades the student's
                    // answer to it, which the grade summary shows none of.
                    if (OnEditQuestion) OnEditQuestion(s, static_cast<int>(i) + 1);
                    return false;
                }
            }
        }
        if (onPaper) {
            if (KeepWithNextDone) {
                KeepWithNextDone = false;
            } else if (PageBreakIfNeeded(y, MeasureQuestion(q, s))) {
                y = PageMargins.Top;
            }
        }
        if (q.Selected) BeginSelectedItem(y);
        DrawQuestion(q, s, y);
        BlankLine(y);
        if (q.Selected) EndSelectedItem(y);
    }
    return true;
}

}  // namespace exams
