// On-line exams and the grading view on their own: the request bodies, the test marked posted
// only when the server took it, adding the test to gradebooks, the automatic grading rules,
// the essay dialog's arrows and its questions, the grading view's missing record and the
// deletion of its only exam, and "Post Grades" refused while the gradebook is open.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/damaged_class.h"
#include "data/fake_http.h"
#include "data/graded_exams.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/exam_printing.h"
#include "exams/grading_dialogs.h"
#include "exams/online_exams.h"
#include "exams/post_exams.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "page_fixture.h"
#include "reports/send_email_form.h"
#include "support/damage_forms.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace online_exams_test {

namespace {

using namespace exams;
using namespace examstest;

class OnlineExams : public ::testing::Test {
protected:
    void SetUp() override {
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::GlobalSetup.WR = true;
        data::GlobalSetup.WN = "JOHN";
        data::GlobalSetup.WP = "PW";
        ClearCurrentTest();
        data::CurrentTest.TestName = "Planet Quiz";
        data::CurrentTest.TestCategory = "Science";
        data::CurrentTest.F = {"Name"};
        AddSection("Planets", 0);
        data::AppendQuestion(Question(data::qtMatching, "Match the planets.", 4), 1);
        data::AppendQuestion(Question(data::qtEssay, "Why is Venus hot?", 5), 1);
        data::CurrentTestFile = home.File("TEST/PLANETS.TST");
        ASSERT_TRUE(data::SaveTestFile());
        data::AddIndexEntry(data::TestIndex, data::CurrentTestFile, "Planet Quiz", "");
        OnlineExamServices().SelectClasses = [this](const std::string& label, std::vector<int>& entries) {
            labels.push_back(label);
            entries = chosen;
            return !chosen.empty();
        };
    }
    void TearDown() override {
        OnlineExamServices() = TOnlineExamServices{};
        data::UiPorts().GradebookHoldsClass = nullptr;
        data::CurrentClassFile = data::kUnnamedClass;
        ClearCurrentTest();
        data::CurrentTestFile.clear();
        data::ViewedExam = nullptr;
        data::GlobalSetup = data::globalsetuptype{};
        data::SetupFile.reset();
    }
    // A class on the GBOOKS index with one student (passwords made) and its categories.
    std::string AddClass(const std::string& name, int32_t id, const std::vector<std::string>& categories = {}) {
        auto c = data::NewClassObject();
        data::InitNewClass(*c);
        c->CLASSNAME = name;
        c->IDNOC = id;
        c->CategoryNames = categories;
        data::AddStudent(*c, true);
        data::SetStudentField(*c, 1, data::StudentCount(*c), "Ann");
        for (auto& s : c->Students) s->StudentPasswordState = s->ParentPasswordState = 2;
        const std::string file = home.File("GBOOKS/" + name + ".CSF");
        data::SaveClassFile(*c, file);
        data::AddIndexEntry(data::GbooksIndex, file, name, "");
        return file;
    }
    // A handed-in exam of the test: the essay (item 2) answered, or not.
    void HandIn(const std::string& name, bool essay) {
        data::TestData exams;
        exams.ReadResultsFile(data::ExamsFilePath());
        auto e = std::make_unique<data::examresulttype>();
        e->ExamTestName = "Planet Quiz";
        e->RecordId = 40 + exams.ExamCount();
        e->HandInDate = "12-02-2026";
        e->HandInTime = "14:0" + std::to_string(exams.ExamCount()) + ":00";
        e->EnteredName = name;
        e->EnteredFields = {name};
        e->EnteredFieldCount = 1;
        e->AddAnswer(1, 1, "2");
        if (essay) e->AddAnswer(2, 0, "It has a thick atmosphere.");
        exams.AppendUnlessDuplicate(std::move(e));
        ASSERT_TRUE(exams.WriteResultsFile(data::ExamsFilePath()));
    }

    testsupport::TempProgramFolder home;
    testsupport::ScriptedDialogs dialogs;
    std::vector<int> chosen;
    std::vector<std::string> labels;
};

TEST_F(OnlineExams, RequestBodies) {
    EXPECT_EQ(ExamClassList({{"Math", 12}, {"Bio", 7}}), "\x08Math\x08" "12\x08" "Bio\x08" "7");
    EXPECT_EQ(ExamClassList({}), "");

    const std::string classes = ExamClassList({{"Math", 12}, {"Bio", 7}});
    std::string body = PostExamBody(classes);
    EXPECT_EQ(body.rfind("FORMMODE=POSTEXAM&VER=", 0), 0u) << body;
    EXPECT_NE(body.find("&CLASSES=%08Math%0812%08Bio%087&"), std::string::npos);
    // No pictures: the count is the last field; sharing off sends none of its fields.
    EXPECT_EQ(body.substr(body.size() - 10), "&NUMGIFS=0");
    for (const char* field : {"SHARECB=", "SFD=", "SGL=", "SSU="}) EXPECT_EQ(body.find(field), std::string::npos) << field;

    // Sharing on: the test file goes along, and grade level and subject are escaped.
    data::CurrentTest.SHARE = true;
    data::CurrentTest.SHARE_GL = "7&8";
    data::CurrentTest.SHARE_SU = "Earth=Space";
    body = PostExamBody(classes);
    EXPECT_NE(body.find("&SHARECB=1&SFD="), std::string::npos);
    EXPECT_NE(body.find("&SGL=" + data::EscapeFormValue("7&8") + "&SSU=" + data::EscapeFormValue("Earth=Space") +
                        "&NUMGIFS=0"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("7&8"), std::string::npos);

    // The fetch puts the last-exam field before the account fields.
    EXPECT_EQ(FetchExamsBody(), "FORMMODE=GETEXAMS&LASTTESTID=-1&" + data::ServerAuthFields());
    const std::string results = PostResultsBody("R&1", "M=2");
    EXPECT_EQ(results, "FORMMODE=SENDEMAILS&" + data::ServerAuthFields() + "&POSTRESULTS=" +
                           data::EscapeFormValue("R&1") + "&SENDEMAILS=" + data::EscapeFormValue("M=2"));
}

TEST_F(OnlineExams, PostedMarkOnlyWhenTheServerTookTheExam) {
    AddClass("Math", 12);
    chosen = {1};
    datatest::FakeHttp http;
    TEditTest editor(nullptr, true);
    struct Row {
        const char* reply;
        bool posted;
        const char* message;
    };
    const Row rows[] = {{"\tNOTGOOD\r\n\t", false, "Error: Could not post exam."},
                        {"\tSUCCESS\r\n\t", true, "Exam has been posted."}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        http.Reply(row.reply);
        dialogs.Answer(fw::IDNO);  // randomise the matching question first? No
        dialogs.AnswerOk();
        editor.PostExamToServer();
        EXPECT_EQ(dialogs.Last().Text, row.message);
        EXPECT_EQ(data::CurrentTest.PTOI, row.posted);
        data::TMemIniFile file(data::CurrentTestFile);
        EXPECT_EQ(file.ReadString("Main", "PTOI", "0"), row.posted ? "1" : "0");
    }
    ASSERT_EQ(http.Posts.size(), 2u);
    EXPECT_NE(http.Posts[0].FileBytes.find("&CLASSES=%08Math%0812&"), std::string::npos);
    EXPECT_EQ(labels, (std::vector<std::string>{"Select Classes to have access to Exam",
                                                "Select Classes to have access to Exam"}));
}

// "Post Current Exam to WWW" from the editor's menu asks to save a changed test first: Cancel
// posts nothing, Yes saves the test and posts it.
TEST_F(OnlineExams, PostingFromTheMenuAsksToSaveTheChangesFirst) {
    AddClass("Math", 12);
    chosen = {1};
    datatest::FakeHttp http;
    TEditTest editor(nullptr);
    data::CurrentTest.TestHeader = "Show your work.";
    dialogs.Cancel();  // the save question
    editor.PostExamtoWWW1->Click();
    EXPECT_EQ(dialogs.Last().Text, "Do you want to save the changes you made to Planet Quiz?");
    EXPECT_TRUE(labels.empty());
    EXPECT_TRUE(http.Posts.empty());

    http.Reply("\tSUCCESS\r\n\t");
    dialogs.Answer(fw::IDYES);  // save the changes? Yes
    dialogs.Answer(fw::IDNO);   // randomise the matching question first? No
    dialogs.AnswerOk();         // the post's result
    editor.PostExamtoWWW1->Click();
    EXPECT_EQ(data::TMemIniFile(data::CurrentTestFile).ReadString("Main", "TestHeader", ""), "Show your work.");
    EXPECT_EQ(labels, (std::vector<std::string>{"Select Classes to have access to Exam"}));
    EXPECT_EQ(http.Posts.size(), 1u);
}

TEST_F(OnlineExams, AddToGradebooksTakesTheCategoryOnlyWhenTheClassHasIt) {
    const std::string science = AddClass("Science", 3, {"Science"});
    const std::string history = AddClass("History", 4, {"Essays"});
    chosen = {1, 2};
    // After printing, the teacher is asked first; No ends it.
    dialogs.Answer(fw::IDNO);
    AddExamToGradebooks(false);
    EXPECT_EQ(dialogs.Last().Text, "Would you like to add this exam to your gradebooks?");
    EXPECT_TRUE(labels.empty());
    dialogs.AnswerOk();
    AddExamToGradebooks(true);
    EXPECT_EQ(dialogs.Last().Text, "Done adding exam to gradebooks.");
    EXPECT_EQ(labels, (std::vector<std::string>{"Select Classes to Add Exam to Gradebook..."}));
    for (const auto& [file, category] : {std::pair{science, "Science"}, std::pair{history, ""}}) {
        auto c = data::NewClassObject();
        data::TMemIniFile store(file);
        data::LoadClassFile(*c, store);
        const int j = data::FindAssignment(*c, "Planet Quiz");
        ASSERT_GE(j, 1) << file;
        // As written: loading a class later files an empty category under its first one.
        const int k = data::HeaderFieldPosition(*c, "Category") + 1;
        EXPECT_EQ(store.ReadString("ClassH", "NEFV" + std::to_string(k) + "_" + std::to_string(j), "?"), category)
            << file;
        EXPECT_EQ(data::GetAssignmentField(*c, j, "Max Points"), "9") << file;
    }
}

// A class may hold a column of the test's name already (the teacher's own, the exam added after
// an earlier print): the exam comes in as a column of its own with the category it takes, and
// every older column keeps its category, its points and its place, whichever way the exam is
// added and whether or not the class has the test's category.
TEST_F(OnlineExams, AddingTheExamLeavesAnOlderColumnOfItsNameAsItWas) {
    const struct {
        const char* name;
        bool afterPrint;                      // the Yes to the question after a print
        std::vector<std::string> categories;  // the class's categories
        std::string newCategory;              // what the added column holds in the file
    } rows[] = {
        {"from the test window, the class has the test's category", false, {"Essays", "Science"}, "Science"},
        {"from the test window, the class lacks the test's category", false, {"Essays", "Homework"}, ""},
        {"after a print, the class has the test's category", true, {"Essays", "Science"}, "Science"},
        {"after a print, the class lacks the test's category", true, {"Homework", "Essays"}, ""},
    };
    int entry = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ++entry;
        const std::string file = AddClass("Class" + std::to_string(entry), 10 + entry, row.categories);
        {
            // The teacher's own "Planet Quiz" under Essays, then a homework after it.
            auto c = data::NewClassObject();
            data::TMemIniFile store(file);
            data::LoadClassFile(*c, store);
            const int own = data::AddAssignment(*c, "Planet Quiz", 20, 0, "Essays");
            data::SetAssignmentField(*c, own, "Category", "Essays");
            const int homework = data::AddAssignment(*c, "Homework 1", 10, 0, "Homework");
            data::SetAssignmentField(*c, homework, "Category", row.categories.back());
            data::SaveClassFile(*c, file);
        }
        chosen = {entry};
        dialogs.ClearRecords();
        dialogs.SetAutoOk(true);
        if (row.afterPrint) {
            dialogs.Answer(fw::IDYES);
            AddExamToGradebooks(false);
        } else {
            AddExamToGradebooks(true);
        }
        EXPECT_EQ(dialogs.Last().Text, "Done adding exam to gradebooks.");
        dialogs.SetAutoOk(false);

        data::TMemIniFile store(file);
        const auto value = [&](const std::string& key) { return store.ReadString("ClassH", key, "?"); };
        const int k = [&] {
            auto c = data::NewClassObject();
            data::LoadClassFile(*c, store);
            return data::HeaderFieldPosition(*c, "Category") + 1;
        }();
        ASSERT_GE(k, 1);
        const auto category = [&](int j) { return value("NEFV" + std::to_string(k) + "_" + std::to_string(j)); };
        ASSERT_EQ(value("NE"), "3");
        EXPECT_EQ(value("NE1"), "Planet Quiz");
        EXPECT_EQ(category(1), "Essays");
        EXPECT_EQ(value("NE2"), "Homework 1");
        EXPECT_EQ(category(2), row.categories.back());
        EXPECT_EQ(value("NE3"), "Planet Quiz");
        EXPECT_EQ(category(3), row.newCategory);
    }
}

// The class the gradebook holds would lose the exam at the gradebook's next save: it is refused
// with a word, and the other classes get the exam.
TEST_F(OnlineExams, AddToGradebooksRefusesTheClassOpenInTheGradebook) {
    const std::string science = AddClass("Science", 3);
    const std::string history = AddClass("History", 4);
    const std::string before = testsupport::ReadFile(history);
    data::CurrentClassFile = history;
    data::UiPorts().GradebookHoldsClass = [] { return true; };
    chosen = {1, 2};
    dialogs.AnswerOk().AnswerOk();
    AddExamToGradebooks(true);
    ASSERT_GE(dialogs.Count(), 2u);
    EXPECT_EQ(dialogs.At(dialogs.Count() - 2).Text,
              "Could not add the exam Planet Quiz; the class History is open in the gradebook.  Close the gradebook "
              "and add the exam to it again.");
    EXPECT_EQ(dialogs.Last().Text, "Done adding exam to gradebooks.");
    EXPECT_EQ(testsupport::ReadFile(history), before);
    auto c = data::NewClassObject();
    data::TMemIniFile store(science);
    data::LoadClassFile(*c, store);
    EXPECT_GE(data::FindAssignment(*c, "Planet Quiz"), 1);
}

// Adding the exam to gradebooks and posting results write many classes: a damaged class and
// a read-only one among them are left byte for byte (with the read-only mode), named together
// in one message with why, and the sound class is written.
TEST_F(OnlineExams, CommandsOverManyClassesLeaveADamagedOrReadOnlyClassAsItIs) {
    const std::string science = AddClass("Science", 3);
    const std::string history = home.File("GBOOKS/HISTORY.CSF"), room = home.File("GBOOKS/ROOM7.CSF");
    data::AddIndexEntry(data::GbooksIndex, history, "History", "");
    data::AddIndexEntry(data::GbooksIndex, room, "Room 7", "");
    const std::string sound = testsupport::ReadFile(science);
    const std::string readOnly = datatest::FourStudentClass();
    // The class spoiled inside its third student (told word for word below), then damaged in
    // every other way a file gets damaged.
    std::vector<testsupport::DamageForm> forms = {{"NulInTheThirdStudent", datatest::WithNulInThirdStudent}};
    for (testsupport::DamageForm& form : testsupport::AllDamageForms("NUMST=4")) forms.push_back(std::move(form));
    for (const testsupport::DamageForm& form : forms) {
        SCOPED_TRACE(form.Name);
        const std::string damaged = form.Apply(datatest::FourStudentClass());
        const struct {
            const char* name;
            std::function<void()> run;
            std::string notDone;
        } commands[] = {
            {"adding the exam",
             [this] {
                 chosen = {1, 2, 3};
                 AddExamToGradebooks(true);
                 EXPECT_EQ(dialogs.Last().Text, "Done adding exam to gradebooks.");
             },
             "The exam was not added to these classes"},
            {"posting the results",
             [this] {
                 HandIn("Ann", false);
                 TPostExams dialog;
                 dialog.Prepare("Planet Quiz");
                 dialog.EmailStudents->SetChecked(false);
                 dialog.VerifyNameOnly->SetChecked(true);
                 dialog.OKButtonClick(nullptr);
             },
             "The results were not posted to these classes"},
        };
        for (const auto& command : commands) {
            SCOPED_TRACE(command.name);
            testsupport::WriteFile(science, sound);
            fw::DeleteFile(data::ExamsFilePath());  // Ann hands in once for each run
            testsupport::WriteFile(history, damaged);
            testsupport::WriteFile(room, readOnly);
            ASSERT_EQ(::chmod(room.c_str(), 0444), 0);
            dialogs.SetAutoOk(true);
            dialogs.ClearRecords();
            command.run();
            EXPECT_TRUE(testsupport::ReadFile(history) == damaged);
            EXPECT_TRUE(testsupport::ReadFile(room) == readOnly);
            struct stat st {};
            ::stat(room.c_str(), &st);
            EXPECT_EQ(st.st_mode & 0777, 0444u);
            EXPECT_FALSE(fw::FileExists(history + ".DAMAGED"));
            // The sound class took the exam (and Ann her score).
            auto c = data::NewClassObject();
            data::TMemIniFile store(science);
            data::LoadClassFile(*c, store);
            const int j = data::FindAssignment(*c, "Planet Quiz");
            ASSERT_GE(j, 1);
            if (std::string(command.name) == "posting the results") {
                const int ann = data::StudentCount(*c);
                ASSERT_EQ(data::GetStudentField(*c, 1, ann), "Ann");
                EXPECT_NE(data::StudentAt(*c, ann)->RawScores.at(size_t(j - 1)), "");
            }
            std::vector<std::string> told;
            for (const auto& r : dialogs.Records())
                if (r.Text.find(command.notDone) == 0) told.push_back(r.Text);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find("History (" + history + "): the class file is damaged: "), std::string::npos) << told[0];
            if (form.Name == "NulInTheThirdStudent") {
                EXPECT_EQ(told[0], command.notDone + ", which were left as they are:\r\nHistory (" + history +
                                       "): the class file is damaged: it holds bytes that are not text (what could be read: "
                                       "4 of 4 students).\r\nRoom 7 (" + room +
                                       "): the file is read-only.\r\n\r\nOpen a damaged one to see what could be read: its "
                                       "first save keeps the damaged original beside it.");
            }
            ::chmod(room.c_str(), 0644);
        }
    }
}

TEST_F(OnlineExams, AutomaticGrading) {
    struct Row {
        const char* name;
        data::questionfields question;
        std::vector<std::pair<int, std::string>> answers;  // sub-item, answer
        double points;
    };
    data::questionfields matching = Question(data::qtMatching, "Match.", 10);
    matching.QC = 4;
    for (int k = 1; k <= 4; ++k) matching.TA[size_t(k)] = 5 - k;
    data::questionfields twoCorrect = Question(data::qtMultipleChoice, "Pick.", 2);
    twoCorrect.TA = {};
    twoCorrect.TA[1] = twoCorrect.TA[3] = 1;
    data::questionfields fillIn = Question(data::qtFillIn, "Three plus four.", 1.5);
    fillIn.FILLINA = "Seven";
    // Every automatic kind with its key left blank: an empty hand-in equals it, and earns
    // nothing all the same.
    data::questionfields blankFillIn = Question(data::qtFillIn, "Three plus four.", 3);
    blankFillIn.FILLINA = "";
    data::questionfields blanksFillIn = blankFillIn;
    blanksFillIn.FILLINA = "   ";
    data::questionfields blankExpression = Question(data::qtEssay, "Seven.", 3);
    blankExpression.EOL2 = true;
    data::questionfields noChoice = Question(data::qtMultipleChoice, "Pick.", 3);
    noChoice.TA = {};
    data::questionfields neitherTrueNorFalse = Question(data::qtTrueFalse, "True?", 3);
    neitherTrueNorFalse.TA = {};
    data::questionfields unmatched = Question(data::qtMatching, "Match.", 3);
    unmatched.TA = {};
    data::questionfields blankWords = Question(data::qtCrossword, "Fill the grid.", 3);
    blankWords.QC = 2;
    blankWords.ANS[1] = "Night light";
    blankWords.ANS[2] = "Day light";
    blankWords.Placements = {{1, 1, 0, 0, 1, true}, {1, 1, 0, 0, 2, false}};
    // A random-number fill-in is not blank: its key is its expression's value (item 1 is its
    // first version, worth half of its 4 points).
    const data::questionfields randomBlank = RandomProductQuestion("What is <RNUM1> times <RNUM2>?", "");
    const Row rows[] = {
        {"three of four matching items", matching, {{1, "4"}, {2, "3"}, {3, "2"}, {4, "4"}}, 7.5},
        {"two correct choices, the last", twoCorrect, {{0, "3"}}, 2},
        {"two correct choices, the first", twoCorrect, {{0, "1"}}, 0},
        {"fill-in, trailing blanks and case", fillIn, {{0, "sEVEN   "}}, 1.5},
        {"fill-in, wrong", fillIn, {{0, "six"}}, 0},
        {"fill-in, blank key, empty hand-in", blankFillIn, {{0, ""}}, 0},
        {"fill-in, blank key, blanks handed in", blankFillIn, {{0, "   "}}, 0},
        {"fill-in, key of blanks, empty hand-in", blanksFillIn, {{0, ""}}, 0},
        {"expression essay, blank expression, empty hand-in", blankExpression, {{0, ""}}, 0},
        {"expression essay, blank expression, what it evaluates to", blankExpression, {{0, "N/A"}}, 0},
        {"multiple choice, no choice right, empty hand-in", noChoice, {{0, ""}}, 0},
        {"true/false, neither ticked, empty hand-in", neitherTrueNorFalse, {{0, ""}}, 0},
        {"matching, no item matched, empty hand-ins", unmatched, {{1, ""}, {2, ""}}, 0},
        {"crossword, blank words, empty hand-ins", blankWords, {{1, ""}, {2, ""}}, 0},
        {"random fill-in, blank answer box, its value", randomBlank, {{0, "1357"}}, 2},
        {"random fill-in, blank answer box, empty hand-in", randomBlank, {{0, ""}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearCurrentTest();
        AddSection("One", 0);
        data::AppendQuestion(row.question, 1);
        data::examresulttype exam;
        for (const auto& [sub, text] : row.answers) exam.AddAnswer(1, sub, text);
        data::ViewedExam = &exam;
        data::GradeExamAnswers(true);
        EXPECT_DOUBLE_EQ(exam.RawScore, row.points);
    }
    // Grading again after the key changed keeps the points given before.
    data::examresulttype exam;
    exam.AddAnswer(1, 0, "3");
    ClearCurrentTest();
    AddSection("One", 0);
    data::AppendQuestion(twoCorrect, 1);
    data::ViewedExam = &exam;
    data::GradeExamAnswers(false);
    data::QuestionAt(1, 1)->TA[3] = 0;
    data::GradeExamAnswers(false);
    EXPECT_DOUBLE_EQ(exam.RawScore, 2);
}

// A random-number fill-in of two versions is split for grading into one question per version;
// each is graded against its own version's value when the fill-in answer is blank (as though
// "<ANSWER>" stood there) and against the teacher's own text otherwise. The key the cross over
// the number compares with is the same.
TEST_F(OnlineExams, RandomFillInGradedAgainstEachVersionsValue) {
    struct Row {
        const char* written;
        const char* first;
        const char* second;
        double points;
        const char* firstKey;
    };
    const Row rows[] = {
        {"", "1357", "42", 4, "1357"},
        {"", "1357", "43", 2, "1357"},
        {"", "1356", "42", 2, "1357"},
        {"   ", "1357   ", "42", 4, "1357"},
        {"<ANSWER>", "1357", "42", 4, "1357"},
        {"<ANSWER> cm", "1357 CM", "42 cm", 4, "1357 CM"},
        {"seven", "Seven", "42", 2, "SEVEN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.written + "\" " + row.first + " " + row.second);
        ClearCurrentTest();
        AddSection("Numbers", 0);
        data::AppendQuestion(RandomProductQuestion("What is <RNUM1> times <RNUM2>?", row.written), 1);
        data::examresulttype exam;
        exam.AddAnswer(1, 0, row.first);
        exam.AddAnswer(2, 0, row.second);
        data::ViewedExam = &exam;
        data::GradeExamAnswers(true);
        EXPECT_DOUBLE_EQ(exam.RawScore, row.points);
        ASSERT_EQ(data::SectionQuestionCount(1), 2);
        EXPECT_EQ(data::AnswerKeyText(*data::QuestionAt(1, 1), -1), row.firstKey);
    }
}

// The score beside the page and the score on the page are one number, rounded one way.
TEST_F(OnlineExams, ScoreLabelAndPageAgree) {
    struct Row {
        std::vector<double> points;  // each question answered right
        const char* score;
    };
    const Row rows[] = {
        {{100.0 / 6, 100.0 / 6, 10.0 / 3}, "36.67"},
        {{100.0 / 3}, "33.33"},
        {{0.125}, "0.13"},
        {{1234.5678}, "1234.57"},
        {{2.5, 1.5}, "4"},
        {{0.004}, "0"},
    };
    TScreenSurface screen{640, 900};
    TTestPage page;
    page.SetSurface(&screen);
    page.ResetPageFont();
    std::vector<TDrawnText> trace;
    page.Trace = &trace;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.score);
        ClearCurrentTest();
        AddSection("One", 0);
        data::examresulttype exam;
        for (size_t i = 0; i < row.points.size(); ++i) {
            data::AppendQuestion(Question(data::qtFillIn, "Say seven.", row.points[i]), 1);
            exam.AddAnswer(static_cast<int32_t>(i) + 1, 0, "seven");
        }
        data::ViewedExam = &exam;
        data::GradeExamAnswers(true);
        EXPECT_EQ(data::GradedScoreLabel, std::string("Score: ") + row.score + " points");
        page.GradingView = true;
        page.ExamTotal = 100;
        trace.clear();
        page.RedrawTest();
        const std::string header = std::string("   ") + row.score + "/100";
        const bool drawn = std::any_of(trace.begin(), trace.end(), [&](const TDrawnText& t) {
            return t.Text.size() >= header.size() && t.Text.compare(t.Text.size() - header.size(), header.size(), header) == 0;
        });
        EXPECT_TRUE(drawn) << header;
    }
    data::ViewedExam = nullptr;
}

// In the grading view the points under a question's number ("(0 pts)" over "of (16.67 pts)")
// stay clear of its text and choices, however wide they are, and a question the student left
// unanswered shows the points it earned too.
TEST_F(OnlineExams, GradedPointsStayClearOfTheQuestion) {
    ClearCurrentTest();
    AddSection("Quiz", 0);
    data::AppendQuestion(Question(data::qtMultipleChoice, "Which city is the capital of Italy?", 50.0 / 3), 1);
    data::AppendQuestion(Question(data::qtMultipleChoice, "Which city is the capital of Norway?", 50.0 / 3), 1);
    data::AppendQuestion(Question(data::qtTrueFalse, "Oslo is in Norway.", 100.0 / 3), 1);
    data::examresulttype exam;
    exam.AddAnswer(1, 0, "1");  // A, the key is B
    exam.AddAnswer(3, 0, "1");  // True, right
    data::ViewedExam = &exam;
    TScreenSurface screen{640, 900};
    TTestPage page;
    page.SetSurface(&screen);
    page.ResetPageFont();
    page.GradingView = true;
    std::vector<TDrawnText> trace;
    page.Trace = &trace;
    data::GradeExamAnswers(false);
    page.RedrawTest();  // the page takes its size
    trace.clear();
    page.RedrawTest();
    auto count = [&](const std::string& text) {
        return std::count_if(trace.begin(), trace.end(), [&](const TDrawnText& t) { return t.Text == text; });
    };
    EXPECT_EQ(count("of (16.67 pts)"), 2);
    EXPECT_EQ(count("(0 pts)"), 2);  // the wrong answer and the unanswered question
    EXPECT_EQ(count("(33.33 pts)"), 1);
    EXPECT_EQ(count("( pts)"), 0);
    // No two texts of the questions share any part of a line, nor touch: at least a blank
    // stands between the inked parts of any two.
    const auto first = std::find_if(trace.begin(), trace.end(),
                                    [](const TDrawnText& t) { return t.Text == "Quiz"; });
    ASSERT_NE(first, trace.end());
    auto width = [&](const std::string& text, bool bold) {
        page.ResetPageFont();
        page.SetBold(bold);
        return page.TextWidthOf(text);
    };
    const int32_t blank = width(" ", false);
    auto inked = [&](const TDrawnText& t) {
        const size_t from = t.Text.find_first_not_of(' '), to = t.Text.find_last_not_of(' ');
        const int32_t left = t.X + width(t.Text.substr(0, from), t.Bold);
        return std::make_pair(left, left + width(t.Text.substr(from, to - from + 1), t.Bold));
    };
    int pairs = 0;
    for (auto a = first; a != trace.end(); ++a) {
        for (auto b = a + 1; b != trace.end(); ++b) {
            if (a->Sheet != b->Sheet || std::abs(a->Y - b->Y) >= page.LineHeight) continue;
            if (a->Text.find_first_not_of(' ') == std::string::npos || b->Text.find_first_not_of(' ') == std::string::npos)
                continue;
            ++pairs;
            const auto [al, ar] = inked(*a);
            const auto [bl, br] = inked(*b);
            const bool apart = ar + blank <= bl || br + blank <= al;
            EXPECT_TRUE(apart) << '"' << a->Text << "\" at " << a->X << "," << a->Y << " and \"" << b->Text << "\" at "
                               << b->X << "," << b->Y;
        }
    }
    EXPECT_GT(pairs, 6);
    data::ViewedExam = nullptr;
}

TEST_F(OnlineExams, EssayDialogArrowsAndQuestions) {
    data::examresulttype exam;
    exam.AddAnswer(2, 0, "It has a thick atmosphere.");
    exam.AnswerPoints[0] = 2;
    TEditExam dialog;
    data::questiontype& essay = *data::QuestionAt(1, 2);
    dialog.Prepare(exam, essay, 2, 1);
    EXPECT_EQ(dialog.Label5->Caption(), "out of 5 points");
    EXPECT_EQ(dialog.Points->Text(), "2");
    EXPECT_EQ(dialog.StudentAnswer->Text(), "It has a thick atmosphere.");
    EXPECT_EQ(dialog.AnswerMemo->Text(), "None");
    EXPECT_TRUE(dialog.PointsSB->Visible());
    // Down three times from 2: the points stop at 0 and the bar comes back to rest.
    for (int i = 0; i < 3; ++i) dialog.PointsSB->SetPosition(501);
    EXPECT_EQ(dialog.Points->Text(), "0");
    EXPECT_EQ(dialog.PointsSB->Position(), 500);
    for (int i = 0; i < 7; ++i) dialog.PointsSB->SetPosition(499);
    EXPECT_EQ(dialog.Points->Text(), "7");

    // More than the maximum asks; No keeps the dialog open and stores nothing.
    dialogs.Answer(fw::IDNO);
    dialog.OKButtonClick(nullptr);
    EXPECT_EQ(dialog.ModalResult(), 0);
    EXPECT_EQ(exam.AnswerPoints[0], 2);
    EXPECT_NE(dialogs.Last().Text.find("which is more than the maximum points of 5"), std::string::npos);
    // Yes, then "not done yet" (No) stores the points and closes with the essay still open.
    dialogs.Answer(fw::IDYES).Answer(fw::IDNO);
    dialog.OKButtonClick(nullptr);
    EXPECT_EQ(dialog.ModalResult(), fw::mrOk);
    EXPECT_EQ(exam.AnswerPoints[0], 7);
    EXPECT_EQ(exam.AnswerReviewed[0], 0);
    EXPECT_EQ(dialogs.Last().Text, "You have assigned 7 points to this essay.  Are you now done grading this item?");

    // A question not answered shows "None" and no points.
    data::examresulttype blank;
    dialog.Prepare(blank, essay, 2, 1);
    EXPECT_EQ(dialog.StudentAnswer->Text(), "None");
    EXPECT_EQ(dialog.Points->Text(), "");
}

// The grade summary lists the exams by their first field ("# " and the position when it is
// empty) and counts the answers under each question: per choice for a multiple choice, per item
// and right-column number for a matching question, each count out of the exams listed.
TEST_F(OnlineExams, SummaryCountsTheAnswersOfEveryExam) {
    data::AppendQuestion(Question(data::qtMultipleChoice, "Which is a capital?", 2), 1);
    ASSERT_TRUE(data::SaveTestFile());
    HandIn("Ann", false);
    HandIn("", false);
    {
        // Both match Dog with 2; Ann matches Cat with 1 and picks B, the other student picks A.
        data::TestData exams;
        ASSERT_TRUE(exams.ReadResultsFile(data::ExamsFilePath()));
        exams.ExamAt(1)->AddAnswer(1, 2, "1");
        exams.ExamAt(1)->AddAnswer(3, 0, "2");
        exams.ExamAt(2)->AddAnswer(3, 0, "1");
        ASSERT_TRUE(exams.WriteResultsFile(data::ExamsFilePath()));
    }
    testsupport::ModalScript modals;
    std::vector<std::string> listed, lines;
    modals.Then([&](testsupport::FormDriver& g) {
        auto& view = static_cast<TEditTest&>(g.Form());
        for (int i = 0; i < view.FirstFieldLB->Items().Count(); ++i) listed.push_back(view.FirstFieldLB->Items().Strings(i));
        std::vector<TDrawnText> trace;
        view.Page().Trace = &trace;
        view.RedrawTest();
        view.Page().Trace = nullptr;
        for (const TDrawnText& t : trace)
            if (t.Text.find(" answered ") != std::string::npos || t.Text == "A. Dog:" || t.Text == "B. Cat:")
                lines.push_back(t.Text);
        g.Click("ImportOKButton");
    });
    TEditTest::ShowGradedExams(0, "Planet Quiz");
    EXPECT_EQ(listed, (std::vector<std::string>{"grade summary", "Ann", "# 2"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"A. Dog:",
                                               " 0 students ( 0 %) answered 1. Meow",
                                               " 2 students ( 100 %) answered 2. Woof",
                                               "B. Cat:",
                                               " 1 students ( 50 %) answered 1. Meow",
                                               " 0 students ( 0 %) answered 2. Woof",
                                               "1 student ( 50 %) answered A.",
                                               "1 student ( 50 %) answered B.",
                                               "0 students ( 0 %) answered C."}));
}

TEST_F(OnlineExams, GradingViewWithoutRecordShowsNothing) {
    testsupport::ModalScript modals;
    dialogs.AnswerOk();
    TEditTest::ShowGradedExams(0, "Planet Quiz");
    EXPECT_EQ(dialogs.Last().Text, "Could not get exam.");
    EXPECT_TRUE(modals.FormsShown().empty());
    // The editor's test is back as it was.
    EXPECT_EQ(data::CurrentTest.TestName, "Planet Quiz");
    EXPECT_EQ(data::CurrentTestFile, home.File("TEST/PLANETS.TST"));
}

TEST_F(OnlineExams, DeletingTheOnlyExamClosesTheView) {
    HandIn("Ann", false);
    testsupport::ModalScript modals;
    modals.Then([&](testsupport::FormDriver& f) {
        auto& view = static_cast<TEditTest&>(f.Form());
        ASSERT_TRUE(view.GradingView);
        EXPECT_EQ(view.Caption(), "Grade Exam - Planet Quiz");
        f.ChooseItem("FirstFieldLB", 1);
        view.FirstFieldLBChange(nullptr);
        EXPECT_EQ(view.DeleteExam->Caption(), "Delete This EXAM");
        dialogs.Answer(fw::IDYES);
        f.Click("DeleteExam");
        EXPECT_EQ(dialogs.Last().Text, "Are you sure you want to delete this current students exam Ann?");
    });
    TEditTest::ShowGradedExams(0, "Planet Quiz");
    ASSERT_EQ(modals.FormsShown(), (std::vector<std::string>{"TEditTest"}));
    data::TestData stored;
    ASSERT_TRUE(stored.ReadResultsFile(data::ExamsFilePath()));
    EXPECT_EQ(stored.ExamCount(), 0);
}

TEST_F(OnlineExams, GradedExamsPrintWithTheTestsOwnMargins) {
    HandIn("Ann", true);
    HandIn("Bo", true);
    // Both essays graded, so printing asks nothing about them.
    {
        data::TestData exams;
        ASSERT_TRUE(exams.ReadResultsFile(data::ExamsFilePath()));
        for (int k = 1; k <= exams.ExamCount(); ++k) exams.ExamAt(k)->AnswerReviewed.back() = 1;
        ASSERT_TRUE(exams.WriteResultsFile(data::ExamsFilePath()));
    }
    std::vector<std::string> listed;
    OnlineExamServices().SelectExamsToPrint = [&](const std::vector<std::string>& entries, std::vector<int>& picked) {
        listed = entries;
        picked = {2};
        return true;
    };
    const int32_t ppi = TPrinterSurface(fw::Printer()).PixelsPerInch();
    // The x of the "Name:" line on paper, for a test with the given left margin.
    auto nameX = [&](double leftMargin) {
        data::CurrentTest.LM = leftMargin;
        EXPECT_TRUE(data::SaveTestFile());
        int32_t x = -1;
        std::vector<TDrawnText> trace;
        testsupport::ModalScript modals;
        modals.Then([&](testsupport::FormDriver& f) {
            auto& view = static_cast<TEditTest&>(f.Form());
            view.Page().Trace = &trace;
            fw::Printer().SetFileName(home.File("graded.pdf"));
            dialogs.AnswerPrint({});
            f.Click("PrintOutHardCopiesButton");
            view.Page().Trace = nullptr;
            f.Click("ImportOKButton");
        });
        TEditTest::ShowGradedExams(0, "Planet Quiz");
        // The printed page comes first, then the screen is drawn again.
        int names = 0, essays = 0;
        for (const TDrawnText& t : trace) {
            if (t.Text == "Name:" && ++names == 1) x = t.X;
            if (names == 1) essays += t.Text == "It has a thick atmosphere.";
        }
        EXPECT_EQ(essays, 1);
        return x;
    };
    const int32_t narrow = nameX(0.5), wide = nameX(1.0);
    EXPECT_EQ(listed, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(wide - narrow, InchesToPrinterPixels(1.0, ppi) - InchesToPrinterPixels(0.5, ppi));
    EXPECT_TRUE(fw::FileExists(home.File("graded.pdf")));
}

// A section of 100 points shared by a plain question and a random-number question of six
// versions: the printed test gives 50 to the plain question and 8.33 to each version. Graded
// on screen and posted to the gradebook, a student right on the plain question and wrong on
// every version earns those 50, and each version stays worth 8.33.
TEST_F(OnlineExams, RandomQuestionKeepsItsPrintedPointsWhenGraded) {
    const std::string math = AddClass("Math", 12);
    ClearCurrentTest();
    data::CurrentTest.TestName = "Number Quiz";
    data::sectionfields numbers;
    numbers.N = "Numbers";
    numbers.UP = true;
    numbers.P = 100;
    data::AppendSection(numbers);
    data::questionfields plain = Question(data::qtMultipleChoice, "Which city is the capital of Italy?", 0);
    plain.QSP = 1;
    data::AppendQuestion(plain, 1);
    data::questionfields random = RandomProductQuestion("What is <RNUM1> times <RNUM2>?", "");
    random.QSP = 1;
    random.MRO3 = 6;
    random.MRO4E_.clear();
    random.QRANS_.clear();
    for (int v = 1; v <= 6; ++v) {
        random.MRO4E_.push_back(v);
        random.MRO4E_.push_back(10);
        random.QRANS_.push_back(std::to_string(10 * v));
    }
    data::SetAnswerVersionCount(random, 6);
    data::AppendQuestion(random, 1);
    data::CurrentTestFile = home.File("TEST/NUMBERS.TST");
    ASSERT_TRUE(data::SaveTestFile());
    data::AddIndexEntry(data::TestIndex, data::CurrentTestFile, "Number Quiz", "");
    // Ann picks Rome (B, right) and answers 1 to every version.
    data::examresulttype ann;
    ann.ExamTestName = "Number Quiz";
    ann.RecordId = 50;
    ann.EnteredName = "Ann";
    ann.EnteredFields = {"Ann"};
    ann.EnteredFieldCount = 1;
    ann.AddAnswer(1, 0, "2");
    for (int item = 2; item <= 7; ++item) ann.AddAnswer(item, 0, "1");

    TScreenSurface screen{640, 1400};
    TTestPage page;
    page.SetSurface(&screen);
    page.ResetPageFont();
    std::vector<TDrawnText> trace;
    page.Trace = &trace;
    auto drawn = [&] {
        page.RedrawTest();  // the page takes its size
        trace.clear();
        page.RedrawTest();
        std::vector<std::string> points;
        for (const TDrawnText& t : trace)
            if (t.Text.find(" pt") != std::string::npos) points.push_back(t.Text);
        return points;
    };
    const std::vector<std::string> printed = {"(50 pts)",   "(8.33 pts)", "(8.33 pts)", "(8.33 pts)",
                                              "(8.33 pts)", "(8.33 pts)", "(8.33 pts)"};
    EXPECT_EQ(drawn(), printed);

    // Graded on screen: the grading view splits the versions and grades Ann's exam.
    data::SplitRandomQuestions();
    data::examresulttype onScreen;
    onScreen.AddAnswer(1, 0, "2");
    for (int item = 2; item <= 7; ++item) onScreen.AddAnswer(item, 0, "1");
    data::ViewedExam = &onScreen;
    data::GradeExamAnswers(true);
    EXPECT_DOUBLE_EQ(onScreen.RawScore, 50);
    EXPECT_EQ(data::GradedScoreLabel, "Score: 50 points");
    page.GradingView = true;
    page.ExamTotal = 100;
    std::vector<std::string> graded;
    for (const std::string& p : printed) {
        graded.push_back(p == "(50 pts)" ? p : "(0 pts)");
        graded.push_back("of " + p);
    }
    EXPECT_EQ(drawn(), graded);
    data::ViewedExam = nullptr;

    // Posted to the gradebook from the stored exam, graded there afresh.
    {
        data::TestData exams;
        exams.AppendUnlessDuplicate(std::make_unique<data::examresulttype>(std::move(ann)));
        ASSERT_TRUE(exams.WriteResultsFile(data::ExamsFilePath()));
    }
    TPostExams dialog;
    dialog.Prepare("Number Quiz");
    dialog.EmailStudents->SetChecked(false);
    dialogs.AnswerOk();
    dialog.VerifyNameOnly->SetChecked(true);
    dialog.OKButtonClick(nullptr);
    data::TMemIniFile file(math);
    auto cls = data::NewClassObject();
    data::LoadClassFile(*cls, file);
    const int j = data::FindAssignment(*cls, "Number Quiz");
    ASSERT_GE(j, 1);
    const data::studenttype& student = *data::StudentAt(*cls, data::StudentCount(*cls));  // Ann
    ASSERT_GE(student.RawScores.size(), static_cast<size_t>(j));
    EXPECT_EQ(student.RawScores[static_cast<size_t>(j - 1)], "50");
}

TEST_F(OnlineExams, PostGradesRefusedWhileTheGradebookIsOpen) {
    HandIn("Ann", false);
    const std::string before = testsupport::ReadFile(data::ExamsFilePath());
    data::UiPorts().GradebookHoldsClass = [] { return true; };
    TPostExams dialog;
    dialog.Prepare("Planet Quiz");
    EXPECT_TRUE(dialog.PostGBook->Checked());
    EXPECT_TRUE(dialog.EmailStudents->Checked());
    dialogs.AnswerOk();
    dialog.OKButtonClick(nullptr);
    EXPECT_EQ(dialogs.Last().Text,
              "The gradebook must be closed first.  Please close the gradebook and then post the grades again.");
    EXPECT_EQ(dialog.ModalResult(), fw::mrCancel);
    EXPECT_EQ(testsupport::ReadFile(data::ExamsFilePath()), before);
    // The name-only choice warns when it is ticked.
    dialogs.AnswerOk();
    dialog.VerifyNameOnly->SetChecked(true);
    EXPECT_EQ(dialogs.Last().Text, "Warning!  You should only use this option if you do not have more than one "
                                   "student with the SAME NAME.");
}


// A class whose students all have their web passwords but whose parents lack theirs: the post
// warns, then brings up the password broadcast with that class and only "Parents" ticked.
TEST_F(OnlineExams, PostingToAClassWithoutParentPasswordsOffersThePasswordBroadcast) {
    const std::string file = AddClass("Math", 12);
    {
        auto c = data::NewClassObject();
        data::TMemIniFile store(file);
        data::LoadClassFile(*c, store);
        for (auto& s : c->Students) s->ParentPasswordState = 0;
        data::SaveClassFile(*c, file);
    }
    AddClass("Bio", 7);
    chosen = {1, 2};
    datatest::FakeHttp http;
    http.Reply("\tSUCCESS\r\n\t");
    reports::TSendEmailForm form(nullptr);
    reports::SendEmailForm = &form;
    testsupport::ModalScript modals;
    std::vector<std::string> ticked;
    bool students = true, parents = false;
    modals.Then([&](testsupport::FormDriver& f) {
        auto& classes = f.Find<fw::TCheckListBox>("SelectClassLB");
        for (int k = 0; k < classes.Items().Count(); ++k)
            if (classes.Checked(k)) ticked.push_back(classes.Items()[k]);
        auto& people = f.Find<fw::TCheckListBox>("PeopleSelect");
        students = people.Checked(0);
        parents = people.Checked(1);
        f.Form().SetModalResult(fw::mrCancel);
    });
    TEditTest editor(nullptr, true);
    dialogs.Answer(fw::IDNO);  // randomise the matching question first? No
    dialogs.AnswerOk();        // the post's result
    dialogs.AnswerOk();        // the password warning
    editor.PostExamToServer();
    reports::SendEmailForm = nullptr;
    EXPECT_EQ(dialogs.Last().Text,
              "Some of the classes you posted the exam to have students or parents whom do not have passwords. Without "
              "a password they will not be able to access the exam.");
    EXPECT_EQ(modals.FormsShown(), std::vector<std::string>{"TSendEmailForm"});
    EXPECT_EQ(ticked, std::vector<std::string>{"Math"});
    EXPECT_FALSE(students);
    EXPECT_TRUE(parents);
}

}  // namespace
}  // namespace online_exams_test
