// What the test page draws in the grading view: the score header of the exam on view with its
// hand-in time, the student's answers with crosses on the wrong ones, the points earned and
// the teacher's comments; in the grade summary the class statistics and, after each choice
// and matching question, how many students gave each answer.
#include <algorithm>

#include "data/common_helpers.h"
#include "data/date_texts.h"
#include "data/grade_scales.h"
#include "data/html_export.h"
#include "data/graded_exams.h"
#include "data/test_model.h"
#include "exams/test_page.h"
#include "framework/core/pascal.h"
#include "reports/page_margins.h"

namespace exams {

using reports::PageMargins;

namespace {

constexpr fw::TColor kRed = 0x0000FF;
constexpr fw::TColor kGreen = 0x008000;

std::string KeyLetter(int k) { return std::string(1, static_cast<char>('A' + k - 1)); }

std::string Students(int c) { return fw::IntToStr(c) + " student" + (c == 1 ? "" : "s"); }

}  // namespace

bool TTestPage::ExamOnView() const { return GradingView && !StatisticsView && data::ViewedExam != nullptr; }

std::string TTestPage::StudentAnswer(const data::questiontype& q, int subItem) const {
    if (!ExamOnView()) return std::string();
    std::string text;
    data::ExamAnswerText(*data::ViewedExam, &q, ItemNumber, text, subItem);
    return text;
}

void TTestPage::DrawGradingHeader(int32_t& y) {
    if (!GradingView) return;
    if (StatisticsView) DrawClassStatistics(y);
    else if (ExamOnView()) DrawScoreHeader(y);
}

void TTestPage::DrawScoreHeader(int32_t& y) {
    const data::examresulttype& exam = *data::ViewedExam;
    const fw::TColor colour = Font().Color();
    const int size = Font().Size();
    CentreLines = true;
    Font().SetSize(18);
    Font().SetColor(kRed);
    UpdateLineHeight();
    const std::string grade = data::GradeForScore(data::GlobalScales, 1, exam.RawScore, ExamTotal);
    DrawLine(grade + "   " + data::FormatUpTo2Decimals(exam.RawScore) + "/" + data::FormatUpTo2Decimals(ExamTotal), 0, y);
    Font().SetSize(size);
    UpdateLineHeight();
    BlankLine(y);
    BlankLine(y);
    Font().SetColor(kGreen);
    DrawLine("Handed in at " + data::StoredTimeTo12Hour(exam.HandInTime) + " on " +
                 data::StoredDateToLongText(exam.HandInDate) + ".",
             0, y);
    Font().SetColor(colour == kGreen ? fw::clBlack : colour);
    CentreLines = false;
    BlankLine(y);
}

void TTestPage::DrawClassStatistics(int32_t& y) {
    CentreLines = true;
    DrawLine("Class Statistics for " + GradingTestName, 0, y);
    CentreLines = false;
    BlankLine(y);
    if (!GradingExams) return;
    for (data::examresulttype* e = GradingExams->Exams.get(); e; e = e->Next.get()) {
        if (e->ExamTestName != GradingTestName) continue;
        e->MaxPoints = ExamTotal;
        DrawLine(e->EnteredFields.empty() ? std::string() : e->EnteredFields.front(), 100, y);
        int32_t x = 100;
        DrawTextAt(data::GradeForScore(data::GlobalScales, 1, e->RawScore, ExamTotal), x, y);
        x = std::max(x, 100 + TextWidthOf("ZZZZZ"));
        DrawTextAt("  " + data::FormatUpTo2Decimals(e->RawScore), x, y);
        y += LineHeight;
        BlankLine(y);
    }
}

void TTestPage::DrawAnswerStatistics(const data::questiontype& q, int32_t& y) {
    if (!GradingExams || (q.QT != data::qtMultipleChoice && q.QT != data::qtTrueFalse && q.QT != data::qtMatching))
        return;
    int listed = 0;
    for (const data::examresulttype* e = GradingExams->Exams.get(); e; e = e->Next.get())
        if (e->ExamTestName == GradingTestName) ++listed;
    const int count = std::clamp(q.QC, 0, data::kMaxAnswers);
    auto counts = [&](int sub) {
        for (const data::RExamStats& row : GradingExams->Stats)
            if (row.Item == ItemNumber && row.SubItem == sub) return row.Counts;
        return std::vector<int32_t>();
    };
    auto percent = [&](int c) { return data::FormatUpTo2Decimals(listed == 0 ? 0.0 : c * 100.0 / listed); };
    auto countOf = [](const std::vector<int32_t>& row, int a) {
        return a < static_cast<int>(row.size()) ? row[static_cast<size_t>(a)] : 0;
    };
    const fw::TColor colour = Font().Color();
    Font().SetColor(kRed);
    if (q.QT == data::qtMatching) {
        for (int k = 1; k <= count; ++k) {
            SetBold(true);
            DrawWrappedText(KeyLetter(k) + ". " + q.ANS[static_cast<size_t>(k)] + ":", 0, y);
            SetBold(false);
            const std::vector<int32_t> row = counts(k);
            for (int a = 1; a <= count; ++a) {
                const int c = countOf(row, a);
                // A matching item's lines always say "students", whatever the count.
                DrawWrappedText(" " + fw::IntToStr(c) + " students ( " + percent(c) + " %)" + " answered " +
                                    fw::IntToStr(a) + ". " +
                                    q.ANM[static_cast<size_t>(a)],
                                0, y);
            }
        }
    } else {
        const std::vector<int32_t> row = counts(0);
        for (int a = 1; a <= count; ++a) {
            const int c = countOf(row, a);
            const std::string choice = q.QT == data::qtTrueFalse ? (a == 1 ? "True." : "False.") : KeyLetter(a) + ".";
            DrawWrappedText(Students(c) + " ( " + percent(c) + " %)" + " answered " + choice, 0, y);
        }
    }
    Font().SetColor(colour);
}

void TTestPage::DrawWrongAnswerMark(const std::string& numberText, const data::questiontype& q, int32_t y, int32_t x,
                                    int subItem) {
    if (!ExamOnView() || !Drawing()) return;
    std::string key;
    if (q.QT == data::qtEssay && q.EOL2) key = data::ExpressionKeyText(q);
    else key = data::AnswerKeyText(q, subItem);
    std::string answer;
    data::RawExamAnswer(*data::ViewedExam, &q, ItemNumber, answer, subItem);
    if (q.QT == data::qtMultipleChoice || q.QT == data::qtTrueFalse) answer = StudentAnswer(q, subItem);
    if (fw::UpperCase(fw::TrimRight(key)) == fw::UpperCase(fw::TrimRight(answer))) return;
    StartPendingSheet();
    fw::TCanvas& c = Canvas();
    const fw::TColor pen = c.Pen().Color();
    if (PrinterOutput) c.Pen().SetWidth(3);
    else c.Pen().SetColor(kRed);
    const int32_t w = TextWidthOf(numberText.size() >= 2 ? "Z" : numberText), h = BubbleLineHeight();
    const int32_t px = PageX(x);
    if (subItem >= 0) {
        c.MoveTo(px - 2, y);
        c.LineTo(px + 2 + w, y + 2 + h);
        c.MoveTo(px + 2 + w, y);
        c.LineTo(px - 2, y + 2 + h);
    } else {
        c.MoveTo(px - w, y);
        c.LineTo(px + 2 * w, y + 2 * h);
        c.MoveTo(px + 2 * w, y);
        c.LineTo(px - w, y + 2 * h);
    }
    c.Pen().SetWidth(1);
    c.Pen().SetColor(pen);
}

void TTestPage::DrawGradedComments(const data::questiontype& q, int32_t& y) {
    // In the summary the comments shown are those of the test's first record.
    if (!data::ViewedExam) return;
    const data::examresulttype& exam = *data::ViewedExam;
    const int at = data::ExamAnswerIndex(exam, &q, ItemNumber);
    if (at < 0 || static_cast<size_t>(at) >= exam.AnswerComments.size()) return;
    const std::string& comment = exam.AnswerComments[static_cast<size_t>(at)];
    if (comment.empty()) return;
    const data::questionfields* question = CurrentQuestion;
    // The teacher's text is drawn as typed, without random values.
    CurrentQuestion = nullptr;
    SetBold(true);
    DrawWrappedText("#" + fw::IntToStr(QuestionNumber) + " Graded Comments:", 0, y);
    SetBold(false);
    SetItalic(true);
    DrawWrappedText(comment, 0, y);
    SetItalic(false);
    CurrentQuestion = question;
}

void TTestPage::DrawStudentText(const data::questiontype& q, int32_t& y) {
    const data::questionfields* question = CurrentQuestion;
    // The student's text is drawn as typed, without random values.
    CurrentQuestion = nullptr;
    BlankLine(y);
    SetUnderline(true);
    DrawWrappedText(StudentAnswer(q, -1), 0, y);
    SetUnderline(false);
    CurrentQuestion = question;
}

std::string TTestPage::EarnedPointsText(const data::questiontype& q) const {
    const data::examresulttype& exam = *data::ViewedExam;
    const int at = data::ExamAnswerIndex(exam, &q, ItemNumber);
    // A question the exam holds no answer to earned nothing.
    if (at < 0 || static_cast<size_t>(at) >= exam.AnswerPoints.size()) return QuestionPointsText(0);
    return QuestionPointsText(exam.AnswerPoints[static_cast<size_t>(at)]);
}

}  // namespace exams
