// A random-number multiple-choice question in three versions, as a teacher meets it: "Add One"
// written through the exam dialogs ("What is <RNUM1> plus one?" with the choices "<RNUM1> plus
// one is <ANSWER>" and two random bad answers), randomized with the multiple-choice questions,
// posted on line, taken through the stand-in by a student who picks in every version the
// choice its page marks right, and graded: full points in every version. So the page, the
// posted test and the grading agree on each version's choices and key, and the gradebook
// gets the score the grading view showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/exam_road_helpers.h"
#include "app/road_helpers.h"
#include "app/server_road.h"
#include "app/year_stage_exam.h"
#include "data/graded_exams.h"
#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/edit_test.h"
#include "exams/import_sections.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/random.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/select_classes.h"

namespace random_choice_versions_road_test {

using approad::ChooseText;
using approad::ClickInsert;
using approad::ServerRoad;
using approad::TypeInto;
using shell::TheMainForm;

namespace {

using RandomChoiceRoad = ServerRoad;

constexpr const char* kTestName = "Add One";

enum { kRandomNumber = 0, kTheAnswer = 1, kBadAnswer = 2 };

// One version's choices as its page shows them: "x plus one is y" in order, and which choice
// label the page draws bold (marked right).
struct PageVersion {
    std::vector<std::string> Choices;
    int Marked = 0;  // 1-based
    // The choice that is right by its own numbers: y is x + 1.
    int Right() const {
        const std::regex said(R"((\d+) plus one is (\d+))");
        for (size_t k = 0; k < Choices.size(); ++k) {
            std::smatch m;
            if (std::regex_match(Choices[k], m, said) && std::stoll(m[2].str()) == std::stoll(m[1].str()) + 1)
                return static_cast<int>(k) + 1;
        }
        return 0;
    }
};

std::vector<PageVersion> VersionsOnPage(exams::TEditTest& editor) {
    const std::vector<exams::TDrawnText> trace = approad::PageTexts(editor);
    std::vector<PageVersion> versions;
    const std::regex label(R"(([A-Z])\.\s*)");
    const std::regex said(R"(\d+ plus one is \d+)");
    int marked = 0;
    for (const exams::TDrawnText& t : trace) {
        std::smatch m;
        if (std::regex_match(t.Text, m, label)) {
            if (m[1].str() == "A") versions.emplace_back();
            marked = t.Bold ? m[1].str()[0] - 'A' + 1 : 0;
        } else if (std::regex_match(t.Text, said) && !versions.empty()) {
            versions.back().Choices.push_back(t.Text);
            if (marked) versions.back().Marked = marked;
        }
    }
    return versions;
}

}  // namespace

TEST_F(RandomChoiceRoad, EveryVersionIsPostedAndGradedWithTheKeyOfItsPage) {
    Seed("online_exams");
    Registered();
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        fw::SetRandSeed(5077);
        testsupport::FormDriver main = Drive(*TheMainForm);

        // ---- "Add One" written through the exam dialogs ----
        ClickTab(main, shell::kPageExams);
        Modals.Then([&](testsupport::FormDriver& o) {
            ASSERT_EQ(o.Form().ClassName(), "TTestConfig");
            TypeInto(o, "TestName", kTestName);
            auto& fields = o.Find<fw::TCheckListBox>("studentinput");
            const int name = fields.Items().IndexOf("Name");
            ASSERT_GE(name, 0);
            fields.SetChecked(name, true);
            o.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& s) {
            ASSERT_EQ(s.Form().ClassName(), "TEditSection");
            TypeInto(s, "SectionName", "Numbers");
            s.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& q) {
            ASSERT_EQ(q.Form().ClassName(), "TEditQuestion");
            auto& form = static_cast<exams::TEditQuestion&>(q.Form());
            ChooseText(q, "ComboBox1", "3");
            q.Click("RandOptButton");
            q.Click("MathQuestion");
            TypeInto(q, "QuestionEditor", "What is ");
            ClickInsert(q, form, kRandomNumber);
            q.TypeKeys(" plus one?");
            // Choice A (ticked) is the answer; B and C are random bad answers.
            TypeInto(q, "AnswerA", "<RNUM1> plus one is <ANSWER>");
            TypeInto(q, "AnswerB", "<RNUM1> plus one is ");
            ClickInsert(q, form, kBadAnswer);
            TypeInto(q, "AnswerC", "<RNUM1> plus one is ");
            ClickInsert(q, form, kBadAnswer);
            EXPECT_EQ(form.AnswerMemos[1]->Text(), "<RNUM1> plus one is <RNUM2>");
            EXPECT_EQ(form.AnswerMemos[2]->Text(), "<RNUM1> plus one is <RNUM3>");
            TypeInto(q, "AnswerExpression", "<RNUM1>+1");
            ChooseText(q, "NumberRandQuests", "3");
            q.ProcessMessages();
            Screenshot(q.Form(), "random-choice-options");
            q.Click("OkButton");
        });
        main.Click("NewExam");
        Advance(0);
        exams::TEditTest& editor = *exams::EditTest;
        ASSERT_TRUE(editor.Visible());
        testsupport::FormDriver e = Drive(editor);
        data::questiontype* question = data::QuestionAt(1, 1);
        ASSERT_NE(question, nullptr);
        ASSERT_EQ(question->MRO3, 3);
        ASSERT_EQ(question->Versions.size(), 3u);

        // ---- randomized, multiple-choice questions too ----
        Modals.Then([&](testsupport::FormDriver& r) {
            ASSERT_EQ(r.Form().ClassName(), "TRandomizeForm");
            r.Click("RandomizeMultipleChoice");
            r.Click("OkButton");
        });
        e.Click("RandomizeButton");
        Advance(0);
        e.ProcessMessages();
        Screenshot(editor, "random-choice-randomized");
        const std::vector<PageVersion> pages = VersionsOnPage(editor);
        ASSERT_EQ(pages.size(), 3u);
        // The versions' choices were shuffled apart from the question's working answers (the
        // seed is chosen so): a key taken from those would miss some version.
        bool apart = false;
        for (size_t v = 0; v < 3; ++v) {
            SCOPED_TRACE("version " + std::to_string(v + 1));
            ASSERT_EQ(pages[v].Choices.size(), 3u);
            ASSERT_GT(pages[v].Right(), 0);
            EXPECT_EQ(pages[v].Marked, pages[v].Right());
            int working = 0;
            for (int k = 1; k <= 3; ++k)
                if (question->ANS[static_cast<size_t>(k)].find("<ANSWER>") != std::string::npos) working = k;
            apart = apart || working != pages[v].Right();
        }
        ASSERT_TRUE(apart);

        // ---- posted on line ----
        Dialogs.Answer(fw::IDYES);  // save the changes? Yes
        Modals.Then([&](testsupport::FormDriver& c) {
            ASSERT_EQ(c.Form().ClassName(), "TSelectClasses");
            auto& dialog = static_cast<shell::TSelectClasses&>(c.Form());
            for (int i = 0; i < dialog.ListLB->Items().Count(); ++i) dialog.ListLB->SetChecked(i, true);
            c.Click("OkButton");
        });
        Dialogs.AnswerOk();  // "Exam has been posted."
        e.Click("PostToWWW");
        Advance(0);
        const auto posts = RequestsOf("POSTEXAM");
        ASSERT_EQ(posts.size(), 1u);
        const yearroad::exam::PostedTest posted = yearroad::exam::ReadPostedTest(posts[0].Field("TESTDATA"));
        ASSERT_EQ(posted.Questions.size(), 3u);
        // Each version's block carries its page's choices in its page's order, and its key.
        std::vector<std::pair<int, std::string>> answers;
        for (size_t v = 0; v < 3; ++v) {
            SCOPED_TRACE("version " + std::to_string(v + 1));
            const yearroad::exam::PostedQuestion& block = posted.Questions[v];
            ASSERT_EQ(block.Choices.size(), 3u);
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NE(block.Choices[k].find(">" + pages[v].Choices[k] + "<"), std::string::npos) << block.Choices[k];
            EXPECT_EQ(block.FirstCorrect, pages[v].Right());
            answers.push_back({block.Item, std::to_string(pages[v].Right())});
        }
        e.Click("ImportOKButton");
        Advance(0);
        ASSERT_TRUE(TheMainForm->Visible());

        // ---- Ann picks the right choice of every version's page ----
        Server.SetModeReply("GETEXAMS", testsupport::ReplyData(approad::HandedInItems(kTestName, "81", "Ann Lee", "S12I1001", answers)));
        ClickTab(main, shell::kPageGradedExams);
        main.Click("BitBtn1");
        Advance(0);
        EXPECT_EQ(Messages().back(), "Done Retrieving Exams.");
        const std::vector<std::string> graded = Items(TheMainForm->SelectGradedExamLB->Items());
        const auto listed = std::find(graded.begin(), graded.end(), kTestName);
        ASSERT_NE(listed, graded.end());
        Modals.Then([&](testsupport::FormDriver& g) {
            ASSERT_EQ(g.Form().ClassName(), "TEditTest");
            auto& view = static_cast<exams::TEditTest&>(g.Form());
            ASSERT_EQ(Items(view.FirstFieldLB->Items()), (std::vector<std::string>{"grade summary", "Ann Lee"}));
            g.ChooseItem("FirstFieldLB", 1);
            view.FirstFieldLBChange(view.FirstFieldLB);
            // Full points: a third of the section's 100 in every version.
            EXPECT_EQ(view.Label1->Caption(), "Score: 100 points");
            const data::examresulttype* exam = data::ViewedExam;
            ASSERT_NE(exam, nullptr);
            ASSERT_EQ(exam->AnswerPoints.size(), 3u);
            for (size_t v = 0; v < 3; ++v) EXPECT_NEAR(exam->AnswerPoints[v], 100.0 / 3, 1e-9) << "version " << v + 1;
            g.ProcessMessages();
            Screenshot(view, "random-choice-graded");

            // ---- the grade posted to the gradebook ----
            approad::PostGradesToGradebooksOnly(Modals, g);
            g.Click("ImportOKButton");
        });
        main.ChooseItem("SelectGradedExamLB", static_cast<int>(listed - graded.begin()));
        main.Click("BitBtn4");
        Advance(0);
        // Ann's Math gradebook holds the 100 the grading view showed, not its three thirds as
        // summed from the results file.
        EXPECT_EQ(IniValues(Folder.File("GBOOKS/MATH.CSF"), {"ClassH/NE1", "STUD1/ES1"}), std::string(kTestName) + ",100");
        CloseMainWindow();
    });
}

}  // namespace random_choice_versions_road_test
