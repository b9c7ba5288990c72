#pragma once
// Exam printing: the test editor's print command. One job prints a number of copies or one copy
// per student of chosen classes, all alike or in versions made at random (a fixed number, one
// per class, one per copy, or by seating chart so that neighbours get different versions), with
// answer keys, student names, exam codes and the answer-bubble sheet as chosen. The test is
// snapshotted before the first page and restored at the end whatever happens, so versions,
// shuffles and scrambles never reach the test on screen or its file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/damaged_documents.h"
#include "exams/print_options.h"

namespace data {
struct gradebooktype;
struct testtype;
}
namespace fw {
class TPrinter;
}

namespace exams {

class TTestPage;

// What a print job asks of the windows around it. Each unset one does nothing (or cancels).
struct TExamPrintServices {
    // The options dialog: true with the teacher's choices after OK. Unset: TPrintOptions.
    std::function<bool(TPrintChoices& choices)> AskOptions;
    // The class-selection dialog showing label: true with the checked GBOOKS entries
    // (numbered from 1) when it ended with OK and a class checked.
    std::function<bool(const std::string& label, std::vector<int>& entries)> SelectClasses;
    // Which of several seating charts to use for a class: the 1-based chart, 0 when cancelled.
    // Unset: TSChartQuery.
    std::function<int(const std::string& className, const std::vector<std::string>& chartNames)> ChooseSeatingChart;
    // The randomise dialog (with its redraw and auto-save), then the save without question.
    std::function<void()> RandomizeTest;
    std::function<void()> SaveWithoutAsking;
    // The screen page drawn again after the job.
    std::function<void()> RedrawScreen;
    // Offers to add the exam to gradebooks.
    std::function<void()> OfferAddToGradebook;
};

// A class of the GBOOKS index (entry numbered from 1) with its file and display name; Class
// is empty when the file is missing or cannot be read. Document is the file as read, with the
// class check, for a command that writes the class back.
struct TLoadedClass {
    std::unique_ptr<data::gradebooktype> Class;
    std::string File, Name;
    data::TDocumentFile Document;
};
TLoadedClass LoadClass(int entry);

// When some matching question's answers are not randomised, offers to randomise the test and
// then saves it without the save question.
void OfferRandomizeMatching(const std::function<void()>& randomize, const std::function<void()>& saveWithoutAsking);

// The puzzle generator's grid limits for the printer the page draws on (the page's surface); they
// stay after the job, so puzzles built later (a test randomised for printing) fit the paper.
void SizePuzzleGridForPrinting(const TTestPage& page);

// "Warning: You selected to only print 5 exams, yet ..." for copies below the version count.
std::string FewerCopiesWarning(int copies, int versions);
// A margin in inches on a device of the given resolution, rounded.
int32_t InchesToPrinterPixels(double inches, int32_t pixelsPerInch);
// The version of the first seat of the chart that holds the student (versions by seat, from
// ComputeSeatExamVersions); 1 when the chart does not exist, the student is not seated or the
// seat has no version.
int SeatVersionForStudent(const data::gradebooktype& c, int chart, const std::vector<int32_t>& seatVersions,
                          int student);

class TExamPrintJob {
public:
    TExamPrintJob(TTestPage& page, fw::TPrinter& printer);
    ~TExamPrintJob();
    TExamPrintServices Services;

    void RunPrintJob();

    // ---- what the last job did ----
    int PagesStarted() const { return pages_; }
    int TestsPrinted() const { return testsPrinted_; }

private:
    struct TClassRun;
    bool PrintAll(int copies);
    void PrepareSeatingCharts();
    void MakeVersions();
    void PrintForClasses();
    void PrintCopies(int copies);
    void RandomizeForPrinting();
    void PrintOneTest(const data::gradebooktype* c, int student, int seatVersion);
    void PrintAnswerKey();
    void DrawPage(bool key);
    void StartPage();
    std::string WithClassName(const std::string& code) const;
    void OfferRandomizeMatching();
    void SetPuzzleGridForPrinting();
    void ShowStatus(const std::string& text);

    TTestPage& page_;
    fw::TPrinter& printer_;
    TPrintChoices choices_;
    std::vector<int> classEntries_;
    std::vector<std::unique_ptr<TClassRun>> classes_;
    std::vector<std::unique_ptr<data::testtype>> slots_;
    bool randomVersions_ = false, eachTest_ = false, eachClass_ = false;
    int versions_ = 2;
    int pages_ = 0, testsPrinted_ = 0, examNumber_ = 0;
    std::string className_;
};

}  // namespace exams

namespace exams {

class TEditTest;

// The services the running program gives every print job (class selection, the gradebook
// offer); the shell fills them at start-up.
TExamPrintServices& ExamPrintServices();
// The editor's "  Print" command after its save question: one job on the editor's page and
// the program's printer, with the editor's randomise dialog, save and redraw.
void PrintCurrentTest(TEditTest& editor);

}  // namespace exams
