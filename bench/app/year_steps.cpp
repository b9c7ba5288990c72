// The exam and the parents' messages of the year benchmark. Each step prepares
// what its window would find (outside the timed section), runs the program's own code for the
// step as the window's command runs it, and checks that the step did its work, so a fast
// figure is never one of a step that failed.
#include "year_steps.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/text_utils.h"
#include "data/graded_exams.h"
#include "data/program_paths.h"
#include "data/server_replies.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/exam_printing.h"
#include "exams/merge_exam_results.h"
#include "exams/page_fixture.h"
#include "exams/page_surface.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/stdctrls.h"
#include "reports/reports_ports.h"
#include "reports/send_email_form.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace appbench {

namespace {

constexpr const char* kExamName = "Year Exam";

// The student's handed-in exam: every question answered, the fill-ins right for every other
// student, so the merged scores differ.
std::unique_ptr<data::examresulttype> HandIn(const std::string& name, int n) {
    auto exam = std::make_unique<data::examresulttype>();
    exam->RecordId = n;
    exam->ExamTestName = kExamName;
    exam->EnteredName = name;
    exam->HandInDate = "12-15-2026";
    exam->HandInTime = "10:" + std::string(n % 60 < 10 ? "0" : "") + std::to_string(n % 60);
    for (data::sectiontype* s : data::SectionList(data::CurrentTest))
        for (data::questiontype* q : data::QuestionList(*s)) {
            const int item = data::ItemOfQuestion(q);
            switch (q->QT) {
                case data::qtMultipleChoice: exam->AddAnswer(item, 0, "B"); break;
                case data::qtTrueFalse: exam->AddAnswer(item, 0, "1"); break;
                case data::qtMatching:
                    for (int k = 1; k <= q->QC; ++k) exam->AddAnswer(item, k, std::to_string(q->TA[size_t(k)]));
                    break;
                case data::qtFillIn: exam->AddAnswer(item, 0, n % 2 == 0 ? q->FILLINA : "wrong"); break;
                default: exam->AddAnswer(item, 0, "Plants make their food from light, water and air."); break;
            }
        }
    exam->AnswerCount = static_cast<int32_t>(exam->AnswerItems.size());
    return exam;
}

std::string StudentName(const data::gradebooktype& c, int n) {
    return data::TrimRightBlanks(data::GetStudentField(c, 1, n));
}

}  // namespace

void MakeYearExam() {
    data::FreeTest(data::CurrentTest);
    data::CurrentTest.TestName = kExamName;
    data::CurrentTest.TM = data::CurrentTest.BM = data::CurrentTest.LM = data::CurrentTest.RM = 0.75;
    data::CurrentTest.F = {"Name"};
    examstest::AddSection("Choices", 6, data::qtMultipleChoice, 2);
    examstest::AddSection("True or false", 4, data::qtTrueFalse, 1);
    examstest::AddSection("Matching", 1, data::qtMatching, 3);
    examstest::AddSection("Fill in", 2, data::qtFillIn, 2);
    examstest::AddSection("Essay", 1, data::qtEssay, 5);
    data::CurrentTestFile = data::ProgramFolder() + "TEST/YEAR.TST";
    data::SaveTestFile();
    if (data::FindIndexEntryByFile(data::TestIndex, data::CurrentTestFile) < 1)
        data::AddIndexEntry(data::TestIndex, data::CurrentTestFile, kExamName, "");
    data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
}

void ExamPrint(benchmark::State& state, const TStepClass& c) {
    exams::TScreenSurface screen(640, 900);
    exams::TTestPage page;
    page.SetSurface(&screen);
    page.ResetPageFont();
    exams::TExamPrintJob job(page, fw::Printer());
    job.Services.AskOptions = [](exams::TPrintChoices& choices) {
        choices = exams::TPrintChoices{};
        choices.ClassMode = true;
        choices.Forms = exams::TPrintChoices::TForms::SeatingCharts;
        choices.WithKeys = true;
        choices.PrintNames = true;
        return true;
    };
    job.Services.SelectClasses = [&c](const std::string&, std::vector<int>& entries) {
        entries = {c.Entry};
        return true;
    };
    job.Services.ChooseSeatingChart = [](const std::string&, const std::vector<std::string>&) { return 1; };
    const std::string pdf = data::ProgramFolder() + "exams.pdf";
    const std::string printerFile = fw::Printer().FileName();
    fw::Printer().SetFileName(pdf);
    for (auto _ : state) {
        fw::DeleteFile(pdf);
        fw::Printer().SetFileName(pdf);  // a file name serves one job
        c.Dialogs->AnswerPrinterSetup(fw::TPrinterSetupRequest{});
        state.SetIterationTime(Timed([&] { job.RunPrintJob(); }));
        if (job.TestsPrinted() < c.Size->Students || !fw::FileExists(pdf)) {
            state.SkipWithError(("exam print: " + std::to_string(job.TestsPrinted()) + " exams printed for " +
                                 std::to_string(c.Size->Students) + " students")
                                    .c_str());
            break;
        }
    }
    fw::Printer().SetFileName(printerFile);
}

void ExamMerge(benchmark::State& state, const TStepClass& c) {
    for (auto _ : state) {
        // The exams handed in, as the download left them in the results file.
        exams::TLoadedClass loaded = exams::LoadClass(c.Entry);
        if (!loaded.Class) {
            state.SkipWithError("exam merge: the class did not load");
            break;
        }
        data::gradebooktype& cls = *loaded.Class;
        {
            data::TestData store;
            for (int n = 1; n <= data::StudentCount(cls); ++n) store.AppendUnlessDuplicate(HandIn(StudentName(cls, n), n));
            store.WriteResultsFile(data::ExamsFilePath());
        }
        fw::DeleteFile(data::TempAnswersPath());
        std::string results, emails;
        bool merged = false;
        state.SetIterationTime(
            Timed([&] { merged = exams::MergeExamResults(cls, true, false, results, emails, true, kExamName); }));
        const int j = data::FindAssignment(cls, kExamName);
        int scored = 0;
        for (int n = 1; j >= 1 && n <= data::StudentCount(cls); ++n) {
            const data::studenttype& s = *data::StudentAt(cls, n);
            if (static_cast<size_t>(j) <= s.RawScores.size() && data::SafeStrToFloat(s.RawScores[size_t(j - 1)]) > 0) ++scored;
        }
        if (!merged || scored != c.Size->Students || emails.empty()) {
            state.SkipWithError(("exam merge: " + std::to_string(scored) + " of " + std::to_string(c.Size->Students) +
                                 " students got a score")
                                    .c_str());
            break;
        }
    }
    data::FreeTest(data::CurrentTest);
    data::CopyTest(data::SavedTestCopy, data::CurrentTest, true);
}

void ParentMessages(benchmark::State& state, const TStepClass& c) {
    std::string posted;
    reports::ReportsPorts().PostEmailMessages = [&posted](const std::string& messages, const std::string&, bool& sent) {
        posted = messages;
        sent = true;
        return true;
    };
    reports::TSendEmailForm form(nullptr);
    for (auto _ : state) {
        posted.clear();
        testsupport::ModalScript modals;
        size_t recipients = 0;
        modals.Then([&recipients](testsupport::FormDriver& confirm) {
            recipients = static_cast<size_t>(confirm.Find<fw::TListBox>("ListBox1").Items().Count());
            confirm.Click("BitBtn1");
        });
        state.SetIterationTime(Timed([&] {
            form.BeginSendMessage(true);
            const std::string name = c.Size->Name;
            form.TickClasses({name});
            form.PeopleSelect->SetChecked(0, false);
            form.PeopleSelect->SetChecked(1, true);
            form.Subject->SetText("Report cards");
            form.MsgMemo->SetText("Dear parent of <STUDF:Name>, the report cards are on line.");
            form.OkButtonClick(nullptr);
        }));
        const size_t letters = static_cast<size_t>(std::count(posted.begin(), posted.end(), '\x08'));
        if (letters != static_cast<size_t>(c.Size->Students) || recipients != letters) {
            state.SkipWithError(("messages: " + std::to_string(letters) + " letters for " +
                                 std::to_string(c.Size->Students) + " parents")
                                    .c_str());
            break;
        }
    }
    reports::ReportsPorts().PostEmailMessages = nullptr;
}

}  // namespace appbench
