#include "data/ports.h"

#include <gtest/gtest.h>

#include "data/program_paths.h"
#include "data/server_ports.h"

namespace ports_test {

using namespace data;

TEST(MergeTokens, NextMergeToken) {
    struct {
        const char* text;
        const char* token;
        const char* rest;
    } cases[] = {
        {"Dear <STUDF:Name>,", "Dear ", "<STUDF:Name>,"},
        {"<STUDF:Name>, hi", "<STUDF:Name>", ", hi"},
        {"<A>x<B>", "<A>", "x<B>"},
        {"<A><B>", "<A>", "<B>"},
        {"<a <b>", "<a <b>", ""},
        {"<unclosed", "<unclosed", ""},
        {"plain", "plain", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text, token;
        NextMergeToken(text, token);
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

namespace {

struct OpenPlanner : ILessonPlanner {
    std::string PlannerFile() override { return File; }
    void LoadLessonDatabase() override {}
    bool PlannerOpen() override { return Open; }
    std::string File;
    bool Open = false;
};

}  // namespace

// The window that has a file open as the document its next save writes: the gradebook while it
// holds its class (shown or hidden behind a window of its own), the test editor, the reports
// window and the planner while they show theirs; any other file is held by none.
TEST(OpenDocuments, TheWindowHoldingAFile) {
    OpenPlanner planner;
    SetLessonPlanner(&planner);
    CurrentClassFile = "/h/GBOOKS/ALG.CSF";
    CurrentTestFile = "/h/TEST/QUIZ.TST";
    CurrentReportFile = "/h/REPORTS/R.RPT";
    planner.File = "/h/LESSONS/SPRING.LSN";
    struct Row {
        bool gradebook, tests, reports, planner;
        const char* file;
        const char* window;
    } rows[] = {
        {true, false, false, false, "/h/GBOOKS/ALG.CSF", "the gradebook"},
        {true, false, false, false, "/h/GBOOKS/../GBOOKS/alg.csf", "the gradebook"},
        {false, true, true, true, "/h/GBOOKS/ALG.CSF", ""},
        {true, false, false, false, "/h/GBOOKS/GEO.CSF", ""},
        {false, true, false, false, "/h/TEST/QUIZ.TST", "the test editor"},
        {false, false, false, false, "/h/TEST/QUIZ.TST", ""},
        {false, false, true, false, "/h/REPORTS/R.RPT", "the reports window"},
        {false, false, false, true, "/h/LESSONS/SPRING.LSN", "the lesson planner"},
        {true, true, true, true, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.file) + " " + std::to_string(r.gradebook) + std::to_string(r.tests) +
                     std::to_string(r.reports) + std::to_string(r.planner));
        UiPorts().GradebookHoldsClass = [&] { return r.gradebook; };
        UiPorts().TestEditorVisible = [&] { return r.tests; };
        UiPorts().ReportsVisible = [&] { return r.reports; };
        planner.Open = r.planner;
        EXPECT_EQ(WindowHoldingDocument(r.file), r.window);
        EXPECT_EQ(ClassOpenInGradebook(r.file), std::string(r.window) == "the gradebook");
    }
    UiPorts() = TUiPorts{};
    SetLessonPlanner(nullptr);
    CurrentClassFile = kUnnamedClass;
    CurrentTestFile.clear();
    CurrentReportFile = kUnnamedReport;
    EXPECT_EQ(OpenInGradebookText("enroll Cy Dee", "Algebra", "check for new students again"),
              "Could not enroll Cy Dee; the class Algebra is open in the gradebook.  Close the gradebook and check for "
              "new students again.");
}

}  // namespace ports_test
