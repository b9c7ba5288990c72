// Questions on the test page: random-number questions once per version (in columns when they
// are narrow), and the body of every kind with its number, blank or answer, points, choices,
// matching columns, fill-in and essay answer lines.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/common_helpers.h"
#include "data/html_export.h"
#include "data/maths_questions.h"
#include "data/test_model.h"
#include "exams/test_page.h"
#include "framework/core/pascal.h"
#include "reports/page_margins.h"

namespace exams {

using reports::PageMargins;

namespace {

std::string Letter(int g) { return std::string(1, static_cast<char>('A' + (g - 1) % 26)); }

// The working answers of a random-number question, put back when drawing it ends.
struct WorkingAnswers {
    data::questionfields& q;
    data::answernumbers ta;
    data::answerarray ans, anm;
    explicit WorkingAnswers(data::questionfields& question) : q(question), ta(q.TA), ans(q.ANS), anm(q.ANM) {}
    ~WorkingAnswers() {
        q.TA = ta;
        q.ANS = ans;
        q.ANM = anm;
    }
    void UseVersion(int v) {
        if (v < 1 || v > static_cast<int>(q.Versions.size())) return;
        const data::DupeQuestionType& ver = q.Versions[static_cast<size_t>(v - 1)];
        q.TA = ver.TA;
        q.ANS = ver.ANS;
        q.ANM = ver.ANM;
    }
};

}  // namespace

void TTestPage::DrawQuestion(data::questiontype& q, int s, int32_t& y) {
    if (q.MRO1 != 1) {
        CurrentVersion = -1;
        DrawQuestionBody(q, s, y);
        return;
    }
    const int32_t w = TextWidthOf("ZZ");
    WorkingAnswers saved(q);
    const int versions = std::max(0, q.MRO3);
    int columns = q.PVIEW1;
    // The right end of the widest line of the current version, and its height.
    auto measureVersion = [&](int32_t& height) {
        LineRightMax = 0;
        const bool measuring = MeasureOnly;
        MeasureOnly = true;
        height = 0;
        DrawQuestionBody(q, s, height);
        MeasureOnly = measuring;
        return LineRightMax;
    };
    if (columns == -1 && versions > 0) {
        int32_t widest = 0, height = 0;
        for (int v = 1; v <= versions; ++v) {
            saved.UseVersion(v);
            CurrentVersion = v;
            widest = std::max(widest, measureVersion(height));
        }
        columns = UsableWidth() / std::max(1, widest + w + 10);
    }
    if (columns < 1 || columns > 10) columns = 1;
    const bool columnsAllowed = !GradingView && !PickerMode && versions > 1;
    // Every version must fit its column, texts that never wrap (points, word limits, blanks)
    // included; the columns asked for are kept while they fit, else fewer are used.
    auto fits = [&](int count) {
        ColumnLayout = true;
        ColumnWidth = (UsableWidth() - count * w) / count;
        ColumnIndex = 1;
        bool fit = true;
        for (int v = 1; v <= versions && fit; ++v) {
            saved.UseVersion(v);
            CurrentVersion = v;
            int32_t height = 0;
            fit = measureVersion(height) <= ColumnWidth - kWrapGap;
        }
        ColumnLayout = false;
        return fit;
    };
    while (columnsAllowed && columns > 1 && !fits(columns)) --columns;
    ColumnLayout = columnsAllowed && columns > 1;
    int32_t rowTop = y, rowBottom = y;
    if (ColumnLayout) {
        ColumnWidth = (UsableWidth() - columns * w) / columns;
        ColumnIndex = 0;
    }
    for (int v = 1; v <= versions; ++v) {
        if (ColumnLayout) {
            ++ColumnIndex;
            if (ColumnIndex > columns) {
                ColumnIndex = 1;
                rowTop = rowBottom;
                y = rowTop;
            }
            if (ColumnIndex > 1) y = rowTop;
        }
        saved.UseVersion(v);
        CurrentVersion = v;
        AlignCentreLines = AlignRightLines = false;
        if (q.QT >= data::qtMultipleChoice && q.QT <= data::qtEssay) {
            if (q.PVIEW3 == 1) {
                AlignCentreLines = true;
            } else if (q.PVIEW3 == 2) {
                int32_t height = 0;
                AlignRightEdge = measureVersion(height);
                if (PrinterOutput && !MeasureOnly && PageBreakIfNeeded(y, height)) y = PageMargins.Top;
                AlignRightLines = true;
            }
        }
        const int sheet = Sheet;
        DrawQuestionBody(q, s, y);
        if (v < versions) BlankLine(y);
        if (ColumnLayout) {
            if (Sheet != sheet) {
                rowTop = PageMargins.Top;
                rowBottom = y;
            } else {
                rowBottom = std::max(rowBottom, y);
            }
        }
    }
    if (ColumnLayout) y = rowBottom;
    ColumnLayout = false;
    AlignCentreLines = AlignRightLines = false;
    CentreLines = false;
}

std::string TTestPage::ShownAnswer(const data::questiontype& q) const {
    const bool studentCopy = PrintedCopy && !AnswerKeyMode;
    const bool essayKey = q.QT == data::qtEssay && q.EOL2 && !studentCopy && !GradingView;
    std::string answer;
    const int count = std::clamp(q.QC, 0, data::kMaxAnswers);
    if (ExamOnView()) {
        // The student's answer stands in the blank of the exam on view.
        const bool blankKind = q.QT == data::qtMultipleChoice || q.QT == data::qtTrueFalse || q.QT == data::qtFillIn ||
                               (q.QT == data::qtEssay && q.EOL2);
        if (!blankKind) return std::string();
        answer = StudentAnswer(q, -1);
    } else if (!(PrintedCopy && AnswerKeyMode) && !essayKey) {
        return std::string();
    } else if (q.QT == data::qtMultipleChoice) {
        for (int g = 1; g <= count; ++g)
            if (q.TA[static_cast<size_t>(g)] != 0) answer = Letter(g);
    } else if (q.QT == data::qtTrueFalse) {
        answer = q.TA[1] != 0 ? "True" : "False";
    } else if (essayKey) {
        answer = data::EvaluateExpression(data::ExpandRandomValues(q.MRO2, q, CurrentVersion));
        if (!q.MRO2a.empty() && q.MRO2a != "None") answer = data::FormatByPicture(answer, q.MRO2a);
    }
    if (answer.empty()) return answer;
    const int32_t blank = TextWidthOf(kAnswerBlank);
    while (TextWidthOf(answer) < blank) answer = " " + answer + " ";
    return answer;
}

void TTestPage::DrawQuestionBody(data::questiontype& q, int s, int32_t& y) {
    const fw::TColor colour = Font().Color();
    if (!q.TAFN.empty()) Font().SetName(q.TAFN);
    if (q.TAFS > 0) Font().SetSize(q.TAFS);
    UpdateLineHeight();
    ++QuestionNumber;
    ++ItemNumber;
    CurrentQuestion = &q;
    if (GradingView) DrawGradedComments(q, y);
    if (PickerMode) DrawImportCheckBox(q, y);
    IndentX = WrapLimit = -1;
    const int32_t numberColumn = NumberColumn();
    const int32_t firstLine = y;
    const std::string answer = ShownAnswer(q);
    const bool essayKey = q.QT == data::qtEssay && !answer.empty();
    if ((q.QT != data::qtMatching && q.QT != data::qtEssay) || essayKey) {
        int32_t x = 0;
        if (!answer.empty()) {
            SetBold(true);
            if (q.QT != data::qtEssay) SetUnderline(true);
            DrawTextAt(answer, x, y);
            SetBold(false);
            SetUnderline(false);
        } else {
            DrawTextAt(kAnswerBlank, x, y);
        }
    }
    const std::string number = fw::IntToStr(QuestionNumber) + ".";
    int32_t nx = numberColumn - TextWidthOf(number);
    if (ExamOnView() && q.QT != data::qtMatching && q.QT != data::qtWordFind && q.QT != data::qtCrossword &&
        (q.QT != data::qtEssay || q.EOL2))
        DrawWrongAnswerMark(number, q, y, nx, -1);
    DrawTextAt(number, nx, y);
    int32_t textIndent = numberColumn + TextWidthOf("  ");
    // Where the points under the number end: a puzzle's grid starts below them.
    int32_t pointsBottom = firstLine;
    const int sheet = Sheet;
    if (q.PVIEW2 || GradingView) {
        const std::string points = QuestionPointsText(data::QuestionPoints(s, q));
        // The points earned over the question's own points with an exam on view, else its points.
        std::vector<std::string> lines{points};
        if (ExamOnView()) lines = {EarnedPointsText(q), "of " + points};
        int32_t py = firstLine;
        for (const std::string& line : lines) {
            int32_t px = 0;
            py += LineHeight;
            DrawTextAt(line, px, py);
            // The question's text and choices start clear of the points, however wide.
            textIndent = std::max(textIndent, px + TextWidthOf("  "));
        }
        pointsBottom = py + LineHeight;
    }
    IndentX = textIndent;
    DrawWrappedText(q.QS, 0, y);
    switch (q.QT) {
    case data::qtCrossword:
    case data::qtWordFind:
        BlankLine(y);
        y = std::max(y, pointsBottom);
        DrawPuzzle(q, y);
        break;
    case data::qtMatching:
        DrawMatching(q, textIndent, y);
        break;
    case data::qtFillIn:
        if (!(PrintedCopy && !AnswerKeyMode)) {
            SetBold(true);
            SetUnderline(true);
            DrawWrappedText("Answer: " + data::FillInAnswerText(q, CurrentVersion), 0, y);
            SetBold(false);
            SetUnderline(false);
        }
        if (ExamOnView()) DrawStudentText(q, y);
        else DrawAnswerLines(1, y, numberColumn, q.EPL);
        break;
    case data::qtEssay:
        if (q.ESW > 0) {
            SetBold(true);
            DrawLine("(" + data::InsertThousandsComma(q.ESW) + " words maximum)", textIndent, y);
            SetBold(false);
        }
        if (ExamOnView()) DrawStudentText(q, y);
        else DrawAnswerLines(q.EOL ? 1 : q.ENR, y, numberColumn, q.EPL);
        break;
    default:
        DrawChoices(q, textIndent, y);
        break;
    }
    const bool puzzle = q.QT == data::qtCrossword || q.QT == data::qtWordFind;
    if (PrintedCopy && AnswerKeyMode && !q.QAM.empty() && !puzzle) {
        BlankLine(y);
        SetBold(true);
        DrawWrappedText(q.QAM, 0, y);
        SetBold(false);
        BlankLine(y);
    }
    if (GradingView && StatisticsView) DrawAnswerStatistics(q, y);
    // The points under the number end the question when its own lines end above them.
    if (Sheet == sheet) y = std::max(y, pointsBottom);
    CurrentQuestion = nullptr;
    if (MeasureOnly || SizingPass) {
        --QuestionNumber;
        --ItemNumber;
    }
    IndentX = WrapLimit = -1;
    ResetPageFont();
    Font().SetColor(colour);
}

void TTestPage::DrawChoices(const data::questiontype& q, int32_t textIndent, int32_t& y) {
    const bool showCorrect = !PrintedCopy || AnswerKeyMode;
    const int count = std::clamp(q.QC, 0, data::kMaxAnswers);
    const int32_t textX = textIndent + TextWidthOf("H.       ");
    for (int g = 1; g <= count; ++g) {
        std::string label;
        if (q.QT == data::qtTrueFalse) label = g == 1 ? "True.  " : "False. ";
        else label = Letter(g) + ".     ";
        const bool correct = showCorrect && q.TA[static_cast<size_t>(g)] != 0;
        const fw::TColor colour = Font().Color();
        if (correct) {
            SetBold(true);
            if (!PrinterOutput && !SelectedItem) Font().SetColor(kCorrectColor);
        }
        int32_t x = textIndent;
        IndentX = -1;
        DrawTextAt(label, x, y);
        SetBold(false);
        Font().SetColor(colour);
        IndentX = textX;
        DrawWrappedText(q.ANS[static_cast<size_t>(g)], 0, y);
        IndentX = textIndent;
    }
}

void TTestPage::DrawMatching(const data::questiontype& q, int32_t textIndent, int32_t& y) {
    const int count = std::clamp(q.QC, 0, data::kMaxAnswers);
    const int32_t rightX = UsableWidth() * 2 / 3 + textIndent / 2;
    const bool studentCopy = PrintedCopy && !AnswerKeyMode;
    const int32_t top = y;
    int32_t left = top;
    WrapLimit = rightX - 15;
    for (int g = 1; g <= count; ++g) {
        IndentX = -1;
        int32_t x = textIndent;
        if (studentCopy) {
            DrawTextAt(Letter(g) + ".     ", x, left);
        } else {
            DrawTextAt(Letter(g) + ".  ", x, left);
            const fw::TColor colour = Font().Color();
            SetBold(true);
            if (!PrinterOutput) Font().SetColor(kCorrectColor);
            DrawTextAt(fw::IntToStr(q.TA[static_cast<size_t>(g)]), x, left);
            SetBold(false);
            Font().SetColor(colour);
            DrawTextAt("  ", x, left);
        }
        if (ExamOnView()) {
            // The student's number in the blank, crossed out over the letter when wrong.
            DrawWrongAnswerMark("Z", q, left, textIndent, g);
            std::string answer = StudentAnswer(q, g);
            const int32_t blank = TextWidthOf(kAnswerBlank);
            while (TextWidthOf(answer) < blank) answer = " " + answer + " ";
            SetBold(true);
            SetUnderline(true);
            DrawTextAt(answer, x, left);
            SetBold(false);
            SetUnderline(false);
            DrawTextAt(" ", x, left);
        } else {
            DrawTextAt(std::string(kAnswerBlank) + " ", x, left);
        }
        IndentX = x;
        DrawWrappedText(q.ANS[static_cast<size_t>(g)], 0, left);
    }
    WrapLimit = -1;
    int32_t right = top;
    for (int g = 1; g <= count; ++g) {
        const std::string& entry = q.ANM[static_cast<size_t>(g)];
        IndentX = -1;
        int32_t x = rightX;
        DrawTextAt((g < 10 ? " " : "") + fw::IntToStr(g) + ".    ", x, right);
        IndentX = x;
        DrawWrappedText(entry, 0, right);
    }
    IndentX = textIndent;
    y = std::max(left, right);
}

void TTestPage::DrawAnswerLines(int count, int32_t& y, int32_t x0, bool rules) {
    const bool paper = PrinterOutput;
    const int32_t spacing = paper ? static_cast<int32_t>(std::lround(0.346 * Surface()->PixelsPerInch())) : LineHeight;
    fw::TCanvas& c = Canvas();
    const fw::TColor pen = c.Pen().Color();
    c.Pen().SetColor(paper ? fw::clBlack : kAnswerLineColor);
    y += spacing;
    // The rules end at the right margin, or a gap before the next column.
    const int32_t right = ColumnLayout ? PageX(ColumnWidth - kWrapGap) : PageX(UsableWidth());
    for (int i = 0; i < count; ++i) {
        if (Drawing() && rules) {
            StartPendingSheet();
            c.MoveTo(PageX(x0), y);
            c.LineTo(right, y);
        }
        y += spacing;
    }
    c.Pen().SetColor(pen);
}

void TTestPage::DrawImportCheckBox(const data::questiontype& q, int32_t& y) {
    if (Drawing()) {
        fw::TCanvas& c = Canvas();
        const int32_t side = LineHeight - 2, x = PageX(5);
        const fw::TRect box{x, y, x + side, y + side};
        c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        c.Brush().SetColor(q.Checked ? fw::TColor(0x0000FF) : fw::clWhite);
        c.FillRect(box);
        c.Pen().SetColor(0x808080);
        c.MoveTo(box.Left, box.Bottom - 1);
        c.LineTo(box.Left, box.Top);
        c.LineTo(box.Right, box.Top);
        c.Pen().SetColor(fw::clBlack);
        c.MoveTo(box.Left + 1, box.Bottom - 2);
        c.LineTo(box.Left + 1, box.Top + 1);
        c.LineTo(box.Right - 1, box.Top + 1);
        c.Pen().SetColor(0xDFDFDF);
        c.MoveTo(box.Left, box.Bottom - 1);
        c.LineTo(box.Right - 1, box.Bottom - 1);
        c.LineTo(box.Right - 1, box.Top);
        c.Brush().SetStyle(fw::TBrushStyle::bsClear);
    }
    int32_t x = LineHeight + 8;
    DrawTextAt("Import question", x, y);
    y += LineHeight;
}

}  // namespace exams
