#pragma once
// The test page: one drawing pass lays out the current test (header, field lines, sections,
// numbered questions with their blanks, points, choices, matching columns, answer lines) on
// the screen's back buffer, on a printer page or only to measure, and hit-tests the click
// waiting from the teacher. Positions are never kept between passes: hit tests and the
// keep-with-next check lay an item out again in measure-only mode.
#include <cstdint>
#include <functional>
#include <string>

#include "exams/text_output.h"
#include "framework/graphics/geometry.h"

namespace data {
class TestData;
struct gradebooktype;
struct questiontype;
struct sectiontype;
}

namespace exams {

inline constexpr fw::TColor kSelectedColor = 0x008000;    // green
inline constexpr fw::TColor kCorrectColor = 0xFF0000;     // blue
inline constexpr fw::TColor kAnswerLineColor = 0xFFD0D0;  // (208, 208, 255)
inline constexpr fw::TColor kSurroundColor = 0xA4A0A0;    // (160, 160, 164)
inline constexpr const char* kAnswerBlank = "_______";

class TTestPage : public TTextOutput {
public:
    // ---- modes and print flags ----
    bool PickerMode = false;
    bool GradingView = false;
    bool StatisticsView = false;
    bool PrintedCopy = false;
    bool AnswerKeyMode = false;
    bool ShowAnswerKeyTitle = false;
    bool ShowExamCode = false;
    std::string ExamCode;
    // A printed copy carries this student's name on the test's "Name" field line.
    bool PrintStudentName = false;
    const data::gradebooktype* PrintClass = nullptr;
    int PrintStudent = 0;
    // The answer-bubble sheet follows the test header while set (exam printing sets it).
    bool BubblePrinting = false;
    // The grading view's handed-in exams and test; the record on view is data::ViewedExam.
    const data::TestData* GradingExams = nullptr;
    std::string GradingTestName;
    double ExamTotal = 0;

    // ---- counters and selection output ----
    int32_t QuestionNumber = 0;
    int32_t ItemNumber = -1;
    int32_t SelectedTop = 0, SelectedBottom = 0;
    int32_t NeededWidth = 0;

    // ---- pass control ----
    bool DrawingNow = false;
    bool DrawAgain = false;
    bool ClickRedraw = false;
    bool SizingPassNeeded = false;
    bool NoPaint = false;  // the paint event draws nothing while set
    bool KeepWithNextDone = false;
    bool HeaderSelected = false;
    bool HeaderWasSelected = false;
    // The click waiting for the next pass; Left -1 when none.
    fw::TRect ClickPoint{-1, 0, 0, 0};
    // The scroll box around the screen page, for the page's size.
    int32_t ScrollBoxWidth = 0, ScrollBoxHeight = 0;

    // ---- what the window does for the page ----
    std::function<void()> OnTestOptions;
    std::function<void(int section)> OnEditSection;
    std::function<void(int section, int question)> OnEditQuestion;
    std::function<void()> OnEditButtons;
    std::function<void()> OnCaption;
    std::function<void(const std::string& text)> OnTotalPoints;
    std::function<void(bool visible)> OnUndoVisible;
    // The screen page changed size (width, height); the window resizes its paint box.
    std::function<void(int32_t width, int32_t height)> OnPageSize;

    // Runs a pass now, or asks for one more when a pass is running.
    void RedrawTest();
    // A click at (x, y) of the page: selections become "was selected", the click waits for the
    // next pass.
    void BeginClick(int32_t x, int32_t y);
    bool ClickWaiting() const { return ClickPoint.Left != -1; }

    // The right end of the question-number column for the current test.
    int32_t NumberColumn() const;
    static std::string QuestionPointsText(double points);
    static std::string SectionPointsText(int section);

    // The height of a question when drawn (y is left as it was).
    int32_t MeasureQuestion(data::questiontype& q, int section);

    // ---- puzzles (test_page_puzzles.cpp) ----
    // A crossword or word find at y: built first when it has no fitting layout, then its grid
    // and its clue or word lists; y moves past them.
    void DrawPuzzle(data::questiontype& q, int32_t& y);
    // The grid limits of the device drawn on: rows, and the columns a puzzle may have.
    static constexpr int kPuzzleRowsLimit = 25;
    int PuzzleColumnsLimit() const;
    // The cell size of a puzzle built now, in screen pixels.
    static int32_t ScreenPuzzleCellSize();

    // ---- the grading view (test_page_grading.cpp) ----
    // The score header of the exam on view, or the class statistics of the summary.
    void DrawGradingHeader(int32_t& y);
    void DrawScoreHeader(int32_t& y);
    void DrawClassStatistics(int32_t& y);
    void DrawAnswerStatistics(const data::questiontype& q, int32_t& y);
    // A cross over a question's number (or a matching item's letter) when the answer is wrong.
    void DrawWrongAnswerMark(const std::string& numberText, const data::questiontype& q, int32_t y, int32_t x,
                             int subItem);
    // The student's answer of the exam on view ("" when the view shows no exam).
    std::string StudentAnswer(const data::questiontype& q, int subItem) const;
    bool ExamOnView() const;
    // The teacher's comment on a question of the exam on view, above the question.
    void DrawGradedComments(const data::questiontype& q, int32_t& y);
    // A fill-in's or an essay's answer as the student typed it, underlined, below the question.
    void DrawStudentText(const data::questiontype& q, int32_t& y);
    // "(x pts)" with the points the exam on view earned ("(0 pts)" when it has no answer).
    std::string EarnedPointsText(const data::questiontype& q) const;

    // ---- the answer-bubble sheet (bubble_sheet.cpp) ----
    void DrawBubbleSheet(int32_t& y);

private:
    void DrawTestPage();
    void DrawPageBackground();
    // These return false when a click opened an editor and the pass must stop.
    bool DrawPageHeader(int32_t& y);
    void DrawTestHeaderBlock(int32_t& y);
    void DrawTestFields(int32_t& y);
    bool DrawSection(data::sectiontype& section, int s, int32_t& y);
    void DrawSectionHeader(const data::sectiontype& section, int s, int32_t& y);
    void DrawQuestion(data::questiontype& q, int s, int32_t& y);
    void DrawQuestionBody(data::questiontype& q, int s, int32_t& y);
    void DrawChoices(const data::questiontype& q, int32_t textIndent, int32_t& y);
    void DrawMatching(const data::questiontype& q, int32_t textIndent, int32_t& y);
    void DrawAnswerLines(int count, int32_t& y, int32_t x0, bool rules);
    void DrawImportCheckBox(const data::questiontype& q, int32_t& y);
    bool BuildPuzzle(data::questiontype& q, int columnsLimit);
    void DrawPuzzleCells(data::questiontype& q, int32_t y0, int32_t cell, int columns);
    void DrawCrosswordLines(data::questiontype& q, int32_t y0, int32_t cell, int columns);
    // Draws a list of two columns from y; on paper it starts on the next sheet when the rest
    // of this one cannot hold it.
    void DrawTwoColumnList(int32_t& y, const std::function<void(int32_t&)>& drawList);
    void DrawWordList(const data::questiontype& q, int32_t& y);
    void DrawClueLists(data::questiontype& q, int32_t& y);
    // The result grid of a crossword; with an exam on view it holds the student's words.
    bool RebuildCrosswordGrid(data::questiontype& q);
    void DrawClueResponse(data::questiontype& q, int clue, int32_t& y);
    void DrawBubble(const std::string& label, const std::string& sizeText, int32_t y, bool filled, int32_t& x);
    std::string ShownAnswer(const data::questiontype& q) const;
    void BeginSelectedItem(int32_t y);
    void EndSelectedItem(int32_t y);
    // Whether the page rectangle from top to bottom across the usable width meets the click;
    // a hit consumes the click.
    bool TakeClick(int32_t top, int32_t bottom);
    bool ScreenHitTest() const;
    void ApplyPageSize(int32_t contentBottom, bool growOnly);
};

}  // namespace exams
