// The print job: options, class selection, the warning about fewer copies than versions, the
// printer document, versions made at random and kept in slots, answer keys, copies per class
// and student in seat order, and the clean-up that always puts the test, the page flags and
// the screen margins back.
#include "exams/exam_printing.h"

#include <algorithm>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/data_startup.h"
#include "data/ini_store.h"
#include "data/maths_questions.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "data/test_model.h"
#include "exams/crossword_object.h"
#include "exams/page_surface.h"
#include "exams/schart_query.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/common_dialogs.h"
#include "reports/page_margins.h"

namespace exams {

using reports::PageMargins;
using TForms = TPrintChoices::TForms;

namespace {

constexpr int kMaxVersionSlots = 99;

std::string Plural(int n) { return n == 1 ? "" : "s"; }

std::string VersionLetter(int v) { return std::string(1, static_cast<char>('A' + v - 1)); }

}  // namespace

TLoadedClass LoadClass(int entry) {
    TLoadedClass loaded;
    std::string comment;
    data::GetIndexEntry(data::GbooksIndex, entry, loaded.File, comment, loaded.Name);
    if (loaded.File.empty() || !fw::FileExists(loaded.File)) return loaded;
    auto c = data::NewClassObject();
    if (data::ReadClassDocument(loaded.File, loaded.Document, *c)) loaded.Class = std::move(c);
    return loaded;
}

std::string FewerCopiesWarning(int copies, int versions) {
    return "Warning: You selected to only print " + fw::IntToStr(copies) + " exam" + Plural(copies) +
           ", yet on the printer options screen you selected to create " + fw::IntToStr(versions) + " random exam" +
           Plural(versions) + ".  Are you sure you want to continue?";
}

int32_t InchesToPrinterPixels(double inches, int32_t pixelsPerInch) {
    return static_cast<int32_t>(fw::Round(inches * pixelsPerInch));
}

int SeatVersionForStudent(const data::gradebooktype& c, int chart, const std::vector<int32_t>& seatVersions,
                          int student) {
    if (chart < 1 || chart > static_cast<int>(c.SeatingCharts.size())) return 1;
    const std::vector<data::Seats>& seats = c.SeatingCharts[static_cast<size_t>(chart - 1)].ChartSeats;
    for (size_t s = 0; s < seats.size(); ++s) {
        const std::vector<int32_t>& slots = seats[s].SeatSlots;
        if (std::find(slots.begin(), slots.end(), student) == slots.end()) continue;
        return s < seatVersions.size() && seatVersions[s] > 0 ? seatVersions[s] : 1;
    }
    return 1;
}

// One chosen class of a job: its seating chart (-1 none) and the version of each seat.
struct TExamPrintJob::TClassRun {
    int Entry = 0;
    int Chart = -1;
    std::vector<int32_t> SeatVersions;
};

TExamPrintJob::TExamPrintJob(TTestPage& page, fw::TPrinter& printer) : page_(page), printer_(printer) {}
TExamPrintJob::~TExamPrintJob() = default;

void TExamPrintJob::ShowStatus(const std::string& text) {
    if (data::UiPorts().ShowStatus) data::UiPorts().ShowStatus("Printing", text);
}

void TExamPrintJob::RunPrintJob() {
    fw::TPrinterSetupDialog setup;
    setup.Landscape = printer_.Orientation() == fw::TPrinterOrientation::poLandscape;
    if (!setup.Execute()) return;
    if (!printer_.Printing())
        printer_.SetOrientation(setup.Landscape ? fw::TPrinterOrientation::poLandscape
                                                : fw::TPrinterOrientation::poPortrait);
    pages_ = testsPrinted_ = examNumber_ = 0;
    className_.clear();
    classEntries_.clear();
    classes_.clear();
    choices_ = TPrintChoices{};
    if (Services.AskOptions) {
        if (!Services.AskOptions(choices_)) return;
    } else {
        TPrintOptions options;
        options.SetDefaultOptions();
        if (options.ShowModal() != fw::mrOk) return;
        choices_ = options.Choices();
    }
    page_.BubblePrinting = choices_.Bubbles;
    if (choices_.ClassMode) {
        if (!Services.SelectClasses || !Services.SelectClasses("Select Classes to print exams for...", classEntries_) ||
            classEntries_.empty())
            return;
    }
    // From here on the clean-up below always runs.
    const reports::TPageMargins screenMargins = PageMargins;
    TPageSurface* screen = page_.Surface();
    TPrinterSurface paper(printer_);
    const bool noPaint = page_.NoPaint;
    bool offerGradebook = true;
    ShowStatus("Please wait...");
    try {
        if (choices_.Forms == TForms::SameExam) OfferRandomizeMatching();
        fw::TPrintDialog print;
        print.Collate = true;
        print.Copies = 1;
        int copies = 1;
        bool confirmed = true, shown = false;
        if (!choices_.ClassMode) {
            shown = true;
            confirmed = print.Execute();
            copies = print.Copies;
        }
        const int k = choices_.Versions;
        if (choices_.Forms == TForms::RandomCount && shown && confirmed && copies > 0 && copies < k &&
            fw::MessageBox(FewerCopiesWarning(copies, k), fw::ApplicationTitle(),
                           fw::MB_YESNO | fw::MB_ICONWARNING) != fw::IDYES) {
            offerGradebook = false;
            confirmed = false;
        }
        printer_.SetCopies(1);
        if (confirmed && !print.PrinterName.empty() && !printer_.Printing()) {
            // The printer chosen in the dialog, when the program knows it by that name.
            const std::vector<std::string> printers = printer_.Printers();
            const auto chosen = std::find(printers.begin(), printers.end(), print.PrinterName);
            if (chosen != printers.end()) printer_.SetPrinterIndex(static_cast<int>(chosen - printers.begin()));
        }
        if (confirmed) {
            // The page pass draws on paper while the job runs; the screen's paint does nothing.
            page_.NoPaint = true;
            page_.SetSurface(&paper);
            data::SnapshotTest();
            page_.PrinterOutput = true;
            printer_.BeginDoc();
            SetPuzzleGridForPrinting();
            const int32_t ppi = paper.PixelsPerInch();
            PageMargins.Top = InchesToPrinterPixels(data::CurrentTest.TM, ppi);
            PageMargins.Left = InchesToPrinterPixels(data::CurrentTest.LM, ppi);
            PageMargins.Right = InchesToPrinterPixels(data::CurrentTest.RM, ppi);
            PageMargins.Bottom = InchesToPrinterPixels(data::CurrentTest.BM, ppi);
            if (PrintAll(copies)) {
                printer_.EndDoc();
            } else {
                printer_.Abort();
                fw::ShowMessage("Print Job Aborted (No Tests to Print)");
            }
        }
    } catch (...) {
        // A job that failed half way is dropped, so no partial document is left behind.
        try {
            if (printer_.Printing()) printer_.Abort();
        } catch (...) {
        }
        fw::ShowMessage("Error trying to print...");
    }
    if (data::UiPorts().HideStatus) data::UiPorts().HideStatus();
    if (data::SnapshotHeld) data::RestoreTestSnapshot();
    page_.PrintedCopy = page_.AnswerKeyMode = page_.ShowAnswerKeyTitle = page_.ShowExamCode = false;
    page_.PrintStudentName = false;
    page_.PrintClass = nullptr;
    page_.ExamCode.clear();
    page_.PrinterOutput = false;
    page_.BubblePrinting = false;
    page_.SetSurface(screen);
    page_.NoPaint = noPaint;
    PageMargins = screenMargins;
    classes_.clear();
    slots_.clear();
    if (Services.RedrawScreen) Services.RedrawScreen();
    if (offerGradebook && Services.OfferAddToGradebook) Services.OfferAddToGradebook();
}

bool TExamPrintJob::PrintAll(int copies) {
    randomVersions_ = choices_.Forms == TForms::RandomCount;
    versions_ = choices_.Versions >= 2 && choices_.Versions <= 9 ? choices_.Versions : 2;
    if (choices_.Forms == TForms::SeatingCharts) {
        versions_ = 1;
        randomVersions_ = true;
        PrepareSeatingCharts();
    }
    if (randomVersions_) MakeVersions();
    eachTest_ = choices_.Forms == TForms::EachTest;
    if (choices_.ClassMode) PrintForClasses();
    else PrintCopies(copies);
    return testsPrinted_ > 0;
}

void TExamPrintJob::PrepareSeatingCharts() {
    for (int entry : classEntries_) {
        auto run = std::make_unique<TClassRun>();
        run->Entry = entry;
        TLoadedClass loaded = LoadClass(entry);
        if (loaded.Class) {
            const data::gradebooktype& c = *loaded.Class;
            const int charts = static_cast<int>(c.SeatingCharts.size());
            if (charts == 0) {
                fw::ShowMessage(loaded.Name + " does not have a seating chart.  This class will be skipped.");
            } else if (charts == 1) {
                run->Chart = 1;
            } else {
                std::vector<std::string> names;
                for (const data::SChartType& chart : c.SeatingCharts) names.push_back(chart.ChartName);
                int chosen = 0;
                if (Services.ChooseSeatingChart) {
                    chosen = Services.ChooseSeatingChart(loaded.Name, names);
                } else if (SChartQuery) {
                    SChartQuery->Prepare(loaded.Name, names);
                    if (SChartQuery->ShowModal() == fw::mrOk) chosen = SChartQuery->ChosenChart();
                }
                if (chosen >= 1 && chosen <= charts) run->Chart = chosen;
                else fw::ShowMessage(loaded.Name + " will be skipped.");
            }
            if (run->Chart > 0) {
                int highest = 1;
                data::ComputeSeatExamVersions(c, run->Chart, run->SeatVersions, highest);
                versions_ = std::max(versions_, highest);
            }
        }
        classes_.push_back(std::move(run));
    }
}

void TExamPrintJob::MakeVersions() {
    versions_ = std::clamp(versions_, 1, kMaxVersionSlots);
    for (int v = 1; v <= versions_; ++v) {
        RandomizeForPrinting();
        auto slot = std::make_unique<data::testtype>();
        data::CopyTest(data::CurrentTest, *slot, true);
        slots_.push_back(std::move(slot));
        if (choices_.WithKeys) PrintAnswerKey();
    }
}

void TExamPrintJob::PrintForClasses() {
    const bool seating = choices_.Forms == TForms::SeatingCharts;
    eachClass_ = choices_.Forms == TForms::EachClass;
    if (choices_.WithKeys && !randomVersions_ && !eachTest_ && !eachClass_) PrintAnswerKey();
    for (size_t i = 0; i < classEntries_.size(); ++i) {
        const TClassRun* run = i < classes_.size() ? classes_[i].get() : nullptr;
        if (seating && (!run || run->Chart < 1)) continue;
        TLoadedClass loaded = LoadClass(classEntries_[i]);
        if (!loaded.Class) {
            fw::ShowMessage("Could not load class file " + (loaded.File.empty() ? loaded.Name : loaded.File));
            continue;
        }
        const data::gradebooktype& c = *loaded.Class;
        const int n = data::StudentCount(c);
        std::vector<int32_t> students;
        if (seating) {
            size_t slots = 0;
            const std::vector<data::Seats>& seats = c.SeatingCharts[static_cast<size_t>(run->Chart - 1)].ChartSeats;
            for (const data::Seats& s : seats) slots += s.SeatSlots.size();
            std::vector<int32_t> seatOrder(seats.size(), 0), studentOrder(slots, 0);
            data::ComputeSeatPrintOrder(c, run->Chart, seatOrder, studentOrder);
            for (int32_t student : studentOrder)
                if (student >= 1 && student <= n) students.push_back(student);
        } else {
            for (int s = 1; s <= n; ++s) students.push_back(s);
        }
        if (n == 0) continue;
        className_ = loaded.Name;
        if (eachClass_) {
            RandomizeForPrinting();
            if (choices_.WithKeys && !randomVersions_ && !eachTest_) PrintAnswerKey();
        }
        for (int32_t student : students) {
            if (eachTest_) {
                RandomizeForPrinting();
                if (choices_.WithKeys && !randomVersions_) PrintAnswerKey();
            }
            const int seatVersion = seating ? SeatVersionForStudent(c, run->Chart, run->SeatVersions, student) : 0;
            PrintOneTest(&c, student, seatVersion);
        }
    }
}

void TExamPrintJob::PrintCopies(int copies) {
    if (choices_.WithKeys && !randomVersions_ && !eachTest_) PrintAnswerKey();
    for (int i = 0; i < copies; ++i) {
        if (eachTest_) {
            RandomizeForPrinting();
            if (choices_.WithKeys && !randomVersions_) PrintAnswerKey();
        }
        PrintOneTest(nullptr, 0, 0);
    }
}

void TExamPrintJob::RandomizeForPrinting() {
    data::RandomizeMathQuestions(choices_.ScrambleResponses);
    if (choices_.VaryQuestions) data::ShuffleQuestions();
    if (choices_.VarySections) data::ShuffleSections();
}

void TExamPrintJob::StartPage() {
    if (pages_ > 0) printer_.NewPage();
    ++pages_;
}

std::string TExamPrintJob::WithClassName(const std::string& code) const {
    if (className_.empty()) return code;
    return code.empty() ? className_ : code + " " + className_;
}

void TExamPrintJob::PrintOneTest(const data::gradebooktype* c, int student, int seatVersion) {
    ++testsPrinted_;
    StartPage();
    ShowStatus("Printing Test; Exam # " + fw::IntToStr(pages_) + " Please wait...");
    std::string code;
    if (randomVersions_) {
        int v = pages_ % versions_;
        if (seatVersion > 0) v = seatVersion;
        if (v == 0) v = versions_;
        if (v >= 1 && v <= static_cast<int>(slots_.size())) data::CopyTest(*slots_[static_cast<size_t>(v - 1)], data::CurrentTest, true);
        code = VersionLetter(v);
    } else if (eachTest_) {
        // Each key has already raised the number for the test that follows it.
        if (!choices_.WithKeys) ++examNumber_;
        code = fw::IntToStr(examNumber_);
    }
    page_.ExamCode = WithClassName(code);
    page_.PrintStudentName = choices_.PrintNames && c != nullptr;
    page_.PrintClass = c;
    page_.PrintStudent = student;
    DrawPage(false);
}

void TExamPrintJob::PrintAnswerKey() {
    StartPage();
    ShowStatus("Printing Answer Key; Exam # " + fw::IntToStr(pages_) + " Please wait...");
    std::string code;
    if (randomVersions_) {
        const int v = pages_ % versions_;
        code = VersionLetter(v == 0 ? versions_ : v);
    } else if (eachTest_) {
        code = fw::IntToStr(++examNumber_);
    }
    page_.ExamCode = WithClassName(code);
    DrawPage(true);
}

void TExamPrintJob::DrawPage(bool key) {
    page_.ShowExamCode = !page_.ExamCode.empty();
    page_.PrintedCopy = true;
    page_.AnswerKeyMode = page_.ShowAnswerKeyTitle = key;
    page_.Sheet = 1;
    page_.RedrawTest();
    page_.PrintedCopy = page_.AnswerKeyMode = page_.ShowAnswerKeyTitle = page_.ShowExamCode = false;
    page_.PrintStudentName = false;
    page_.ExamCode.clear();
}

void TExamPrintJob::OfferRandomizeMatching() {
    exams::OfferRandomizeMatching(Services.RandomizeTest, Services.SaveWithoutAsking);
}

void OfferRandomizeMatching(const std::function<void()>& randomize, const std::function<void()>& saveWithoutAsking) {
    bool plain = false;
    for (data::sectiontype* s : data::SectionList(data::CurrentTest))
        for (data::questiontype* q : data::QuestionList(*s))
            if (q->QT == data::qtMatching && !data::IsQuestionRandomized(*q)) plain = true;
    if (!plain) return;
    if (fw::MessageBox("You have matching questions whose answers have not been randomized.  Would you like to "
                       "randomize this exam before printing?",
                       fw::ApplicationTitle(), fw::MB_YESNO | fw::MB_ICONQUESTION) != fw::IDYES)
        return;
    if (randomize) randomize();
    if (saveWithoutAsking) saveWithoutAsking();
}

void TExamPrintJob::SetPuzzleGridForPrinting() { SizePuzzleGridForPrinting(page_); }

void SizePuzzleGridForPrinting(const TTestPage& page) {
    CrossWordObject& gen = TheCrossWordObject();
    gen.SetConfiguredSize(20, 20);
    // Measured on the printer itself: its page width over its own cell size.
    if (data::PrinterInstalled) gen.SetConfiguredSize(TTestPage::kPuzzleRowsLimit, page.PuzzleColumnsLimit());
}

}  // namespace exams
