// The document kinds of the damaged-documents table and the paths of their own windows: the
// gradebook's save of a class, the test editor's save of a test, the planner's save of a
// planner.
#include "damaged_document_paths.h"

#include <gtest/gtest.h>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/damaged_documents.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "framework/core/random.h"
#include "gradebook/planner_link.h"
#include "lessons/lesson_database.h"
#include "reports/driver_setup.h"
#include "support/temp_folder.h"

namespace damaged {

using testsupport::WriteFile;

ProgramState::ProgramState() { data::SetupFile->UpdateFile(); }

ProgramState::~ProgramState() {
    data::CurrentClassFile = data::kUnnamedClass;
    data::CurrentDriverFile = data::kUnnamedDriver;
    data::FreeTest(data::CurrentTest);
    data::FreeTest(data::SavedTestCopy);
    data::FreeTest(data::UndoTestCopy);
    data::DamagedTestOriginal().Forget();
    data::CurrentTestFile.clear();
    lessons::LessonDatabase() = {};
}

void ProgramState::Settle() {
    if (data::SetupFile) data::SetupFile->UpdateFile();
}

namespace {

constexpr int kStudents = 10;

// A class of ten students, each with a name, an e-mail, two nonzero scores and a note, listed
// in the gradebooks' index. The students take most of the file, so a cut in half or a byte in
// the middle of it falls among them.
std::string MakeClass(const std::string& home, const std::string& fileName, const std::string& className) {
    auto cls = data::NewClassObject();
    data::InitNewClass(*cls);
    cls->CLASSNAME = className;
    data::AddAssignment(*cls, "Quiz", 10, 0, "");
    data::AddAssignment(*cls, "Test", 100, 0, "");
    const int email = data::StudentFieldIndex(*cls, "Student Email Address");
    fw::SetRandSeed(2026);
    for (int n = 1; n <= kStudents; ++n) {
        if (n > 1) data::AddStudent(*cls, true);
        const std::string k = std::to_string(n);
        data::SetStudentField(*cls, 1, n, className + " Student " + k);
        if (email > 0) data::SetStudentField(*cls, email, n, "student" + k + "@school.test");
        data::StudentAt(*cls, n)->RawScores = {std::to_string(n + 5), std::to_string(n * 20 + 1)};
        data::StudentAt(*cls, n)->Notes = {className + " note " + k};
    }
    const std::string path = home + "GBOOKS/" + fileName;
    data::SaveClassFile(*cls, path);
    data::AddIndexEntry(data::GbooksIndex, path, className, "");
    return path;
}

std::vector<std::string> ClassMarkers(const std::string& className) {
    std::vector<std::string> m;
    for (int n = 1; n <= kStudents; ++n) {
        const std::string k = std::to_string(n);
        m.push_back("NF1=" + className + " Student " + k);
        m.push_back("=student" + k + "@school.test");
        m.push_back("=" + className + " note " + k);
    }
    return m;
}

// Every score line of a written class holds a score of the intact class or none: a score the
// file lost is never written as 0.
void NoScoreBecameZero(const std::string& written) {
    data::TMemIniFile store("");
    store.LoadFromText(written);
    for (int64_t n : data::SectionNumbers(store, "STUD", 1)) {
        const std::string S = "STUD" + std::to_string(n);
        for (const char* key : {"ES1", "ES2"}) {
            const std::string v = store.ReadString(S, key, "");
            EXPECT_TRUE(v != "0" && v != "0.0") << S << " " << key << " came back as " << v;
        }
    }
}

}  // namespace

KindInfo ClassKind() {
    return {"Class", data::TDocumentKind::dkClass, [](const std::string& home, PathContext&) { return MakeClass(home, "ALGEBRA.CSF", "Algebra"); },
            "NUMST=10", ClassMarkers("Algebra"), NoScoreBecameZero};
}

namespace {

KindInfo TestKind() {
    return {"Test", data::TDocumentKind::dkTest,
            [](const std::string& home, PathContext&) {
                std::string text = "[Main]\r\nNumberSections=2\r\nTestName=Chapter 4\r\n";
                for (int s = 1; s <= 2; ++s) {
                    text += "[Section" + std::to_string(s) + "]\r\nN=Part " + std::to_string(s) + "\r\nNQ=2\r\n";
                    for (int q = 1; q <= 2; ++q)
                        text += "[" + std::to_string(s) + "Quest" + std::to_string(q) + "]\r\nQT=0\r\nQS=Question " +
                                std::to_string(s) + "." + std::to_string(q) + "\r\nQC=2\r\nQP=1\r\n";
                }
                const std::string path = home + "TEST/CH4.TST";
                WriteFile(path, text);
                data::AddIndexEntry(data::TestIndex, path, "Chapter 4", "");
                return path;
            },
            "NumberSections=2",
            {"QS=Question 1.1", "QS=Question 1.2", "QS=Question 2.1", "QS=Question 2.2", "N=Part 1", "N=Part 2"},
            nullptr};
}

KindInfo PlannerKind() {
    return {"Planner", data::TDocumentKind::dkPlanner,
            [](const std::string& home, PathContext& context) {
                // The planner of the class "Algebra".
                data::AddIndexEntry(data::GbooksIndex, home + "GBOOKS/ALGEBRA.CSF", "Algebra", "");
                lessons::TPlannerData& planner = context.planner;
                planner.NewPlanner();
                planner.SetClassIndex(1);
                planner.LessonName = "Spring";
                for (int i = 1; i <= 4; ++i) {
                    lessons::EventData e;
                    e.date = "04-0" + std::to_string(i) + "-2027";
                    e.description = "Lesson about topic " + std::to_string(i);
                    planner.Events.push_back(e);
                }
                planner.SavePlanner();
                return home + "LESSONS/SPRING.LSN";
            },
            "NumL=4",
            {"Desc=Lesson about topic 1", "Desc=Lesson about topic 2", "Desc=Lesson about topic 3",
             "Desc=Lesson about topic 4"},
            nullptr};
}

}  // namespace

std::vector<WritePath> OtherWritePaths() {
    std::vector<WritePath> paths;
    {
        WritePath p{TestKind(), "the test editor's save"};
        p.Open = [](const std::string& file, PathContext&) {
            data::CurrentTestFile = file;
            data::LoadTestFile(false);
        };
        p.Write = [](const std::string&, PathContext&) {
            data::CurrentTest.TestName = "Chapter 4";
            data::SaveTestFile();
        };
        paths.push_back(p);
    }
    {
        WritePath p{PlannerKind(), "the planner's save"};
        p.Open = [](const std::string& file, PathContext& context) { context.planner.LoadPlanner(file, 1, false, false); };
        p.Write = [](const std::string&, PathContext& context) {
            context.planner.LessonName = "Spring";
            try {
                context.planner.SavePlanner();
            } catch (const fw::Exception&) {
            }
        };
        paths.push_back(p);
    }
    {
        // The class "Algebra" is renamed in the gradebook: its planner follows the new name.
        WritePath p{PlannerKind(), "renaming the planner's class"};
        p.Write = [](const std::string&, PathContext&) { gradebook::RenamePlannerFile("Algebra", "Algebra II"); };
        p.MayPassBy = true;
        paths.push_back(p);
    }
    return paths;
}

std::vector<WritePath> ClassWritePaths() {
    std::vector<WritePath> paths;
    WritePath p{ClassKind(), "the gradebook's save"};
    p.Open = [](const std::string& file, PathContext& context) { context.session.Load(file); };
    p.Write = [](const std::string&, PathContext& context) {
        context.session.Class()->CLASSNAME = "Algebra";
        data::MarkClassModified(*context.session.Class());
        context.session.Save();
    };
    paths.push_back(p);
    return paths;
}

std::vector<WritePath> AllWritePaths() {
    std::vector<WritePath> all = ClassWritePaths();
    for (WritePath& p : OtherWritePaths()) all.push_back(std::move(p));
    return all;
}

}  // namespace damaged
