// A random-number fill-in question end to end, as a teacher meets it: "Times Tables" written
// through the exam dialogs with "What is <RNUM1> times <RNUM2>?" in two versions and only the
// answer expression "<RNUM1>*<RNUM2>" typed in the Random Options panel (the fill-in answer box
// stays hidden and empty); printed in two random exams with answer keys through the real print
// dialog, each key showing every version's product and no page left blank; posted on line, two
// students hand in (Ann multiplies right, Bo gets the second version wrong) and the grading view
// marks each answer by its version's value, on screen and on the printed graded copies, with
// the score beside the page and on it rounded alike and the points clear of the question;
// posted to the gradebooks, each class holds the score the page showed. Every question is
// worth on screen, on the graded copies and in the gradebook what the printed test gave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/exam_road_helpers.h"
#include "app/road_helpers.h"
#include "app/server_road.h"
#include "app/year_stage_exam.h"
#include "data/common_helpers.h"
#include "data/graded_exams.h"
#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/edit_test.h"
#include "exams/print_options.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/select_classes.h"
#include "support/commands.h"

namespace random_fill_in_road_test {

using approad::AnswerPrintInVersionsWithKeys;
using approad::ChooseText;
using approad::ClickInsert;
using approad::PageTexts;
using approad::ServerRoad;
using approad::TypeInto;
using shell::TheMainForm;

namespace {

using RandomFillInRoad = ServerRoad;

constexpr const char* kTestName = "Times Tables";

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A multiple-choice question of three choices, the second one right.
void WriteChoiceQuestion(testsupport::FormDriver& q, const std::string& text, const char* a, const char* b, const char* c) {
    TypeInto(q, "QuestionEditor", text);
    ChooseText(q, "ComboBox1", "3");
    TypeInto(q, "AnswerA", a);
    TypeInto(q, "AnswerB", b);
    TypeInto(q, "AnswerC", c);
    q.Click("AnswerACB");  // A was ticked: off
    q.Click("AnswerBCB");
}

// "What is a times b?" with its product, in the order the text shows them.
struct Product {
    long long a = 0, b = 0;
    std::string Value() const { return std::to_string(a * b); }
};
std::vector<Product> ProductsAsked(const std::string& text) {
    std::vector<Product> out;
    const std::regex asked(R"(What is (\d+) times (\d+)\?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), asked); it != std::sregex_iterator(); ++it)
        out.push_back({std::stoll((*it)[1].str()), std::stoll((*it)[2].str())});
    return out;
}

// Every "Answer: ..." the text shows, in order.
std::vector<std::string> AnswersShown(const std::string& text) {
    std::vector<std::string> out;
    const std::regex shown(R"(Answer: (\S*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), shown); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

// The points in page order: "(x pts)" lines that are not "of (x pts)" (on a printed test what
// each question is worth, on a graded one what it earned), or with worth the "of (x pts)"
// lines of a graded test.
std::vector<std::string> PointsShown(const std::string& text, bool worth) {
    std::vector<std::string> out;
    const std::regex points(R"((of )?\(([0-9.]+) pts?\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), points); it != std::sregex_iterator(); ++it)
        if ((*it)[1].matched == worth) out.push_back((*it)[2].str());
    return out;
}
std::vector<std::string> EarnedPoints(const std::string& text) { return PointsShown(text, false); }

// What each question of "Times Tables" is worth, in page order: the section's 100 points
// shared by its six questions, the random question's share divided between its two versions.
const std::vector<std::string> kWorth = {"16.67", "8.33", "8.33", "16.67", "16.67", "16.67", "16.67"};

int PdfPages(const std::string& pdf) {
    const std::string info = testsupport::CommandOutput("pdfinfo " + Quoted(pdf));
    std::smatch m;
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1].str()) : 0;
}

std::string PdfPageText(const std::string& pdf, int page) {
    return testsupport::CommandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                      Quoted(pdf) + " - 2>/dev/null");
}

}  // namespace

TEST_F(RandomFillInRoad, RandomFillInKeysGradingAndGradedCopies) {
    Seed("online_exams");
    Registered();
    const std::string keysPdf = Folder.File("times-tables.pdf");
    const std::string gradedPdf = Folder.File("times-tables-graded.pdf");
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        fw::SetRandSeed(4093);
        testsupport::FormDriver main = Drive(*TheMainForm);

        // ---- "Times Tables" written through the exam dialogs ----
        ClickTab(main, shell::kPageExams);
        Modals.Then([&](testsupport::FormDriver& o) {
            ASSERT_EQ(o.Form().ClassName(), "TTestConfig");
            TypeInto(o, "TestName", kTestName);
            TypeInto(o, "TestCategory", "Maths");
            auto& fields = o.Find<fw::TCheckListBox>("studentinput");
            const int name = fields.Items().IndexOf("Name");
            ASSERT_GE(name, 0);
            fields.SetChecked(name, true);
            o.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& s) {
            ASSERT_EQ(s.Form().ClassName(), "TEditSection");
            TypeInto(s, "SectionName", "Numbers");  // 100 points shared by its questions
            s.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& q) {
            ASSERT_EQ(q.Form().ClassName(), "TEditQuestion");
            WriteChoiceQuestion(q, "Which number is even?", "3", "4", "5");
            q.Click("OkButton");
        });
        main.Click("NewExam");
        Advance(0);
        exams::TEditTest& editor = *exams::EditTest;
        ASSERT_TRUE(editor.Visible());
        ASSERT_EQ(data::CurrentTest.TestName, kTestName);
        testsupport::FormDriver e = Drive(editor);

        Modals.Then([&](testsupport::FormDriver& q) {
            auto& form = static_cast<exams::TEditQuestion&>(q.Form());
            ChooseText(q, "QuestionTypeCB", "Fill-In Blank");
            EXPECT_TRUE(form.FillInBlankBox->Visible());
            q.Click("RandOptButton");
            EXPECT_FALSE(form.FillInBlankBox->Visible());
            q.Click("MathQuestion");
            TypeInto(q, "QuestionEditor", "What is ");
            ClickInsert(q, form, 0);  // a random number
            q.TypeKeys(" times ");
            ClickInsert(q, form, 0);
            q.TypeKeys("?");
            TypeInto(q, "AnswerExpression", "<RNUM1>*<RNUM2>");
            ChooseText(q, "NumberRandQuests", "2");
            EXPECT_EQ(form.VariableRowCount(), 2);
            q.ProcessMessages();
            Screenshot(q.Form(), "random-fill-in-options");
            q.Click("OkButton");
        });
        e.Click("AddQuestion");
        Modals.Then([&](testsupport::FormDriver& q) {
            WriteChoiceQuestion(q, "Which number is a multiple of 7?", "15", "21", "25");
            q.Click("OkButton");
        });
        e.Click("AddQuestion");
        Modals.Then([&](testsupport::FormDriver& q) {
            ChooseText(q, "QuestionTypeCB", "True/False");
            TypeInto(q, "QuestionEditor", "Zero times any number is zero.");
            q.Click("OkButton");  // "True" is ticked
        });
        e.Click("AddQuestion");
        Modals.Then([&](testsupport::FormDriver& q) {
            ChooseText(q, "QuestionTypeCB", "Fill-In Blank");
            TypeInto(q, "QuestionEditor", "Seven times eight is ____ (in words).");
            TypeInto(q, "FillInTEdit", "fifty-six");
            q.Click("OkButton");
        });
        e.Click("AddQuestion");
        Modals.Then([&](testsupport::FormDriver& q) {
            ChooseText(q, "QuestionTypeCB", "True/False");
            TypeInto(q, "QuestionEditor", "One is a prime number.");
            // Seven lines of answer information fill the key's page to its last lines: the blank
            // line after this last question falls past the bottom margin.
            std::string info;
            for (int k = 1; k <= 7; ++k) info += (k > 1 ? "\r" : "") + std::string("Reason, line ") + std::to_string(k) + ".";
            TypeInto(q, "AnswerMemo", info);
            q.Click("AnswerACB");
            q.Click("AnswerBCB");  // "False"
            q.Click("OkButton");
        });
        e.Click("AddQuestion");
        ASSERT_EQ(data::SectionQuestionCount(1), 6);
        data::questiontype* random = data::QuestionAt(1, 2);
        ASSERT_NE(random, nullptr);
        EXPECT_EQ(random->MRO1, 1);
        EXPECT_EQ(random->MRO3, 2);
        EXPECT_EQ(random->MRO2, "<RNUM1>*<RNUM2>");
        EXPECT_EQ(random->FILLINA, "");
        // On screen each version shows its own product as its answer (the question's text is
        // rich text, drawn whole).
        ASSERT_EQ(random->MRO4E_.size(), 4u);
        const std::vector<double> valuesBefore = random->MRO4E_;
        const std::vector<Product> values = {{static_cast<long long>(random->MRO4E_[0]), static_cast<long long>(random->MRO4E_[1])},
                                             {static_cast<long long>(random->MRO4E_[2]), static_cast<long long>(random->MRO4E_[3])}};
        e.ProcessMessages();
        {
            std::vector<exams::TDrawnText> page;
            editor.Page().Trace = &page;
            editor.RedrawTest();
            editor.Page().Trace = nullptr;
            std::string shown;
            for (const exams::TDrawnText& t : page) shown += t.Text + "\n";
            EXPECT_EQ(AnswersShown(shown), (std::vector<std::string>{values[0].Value(), values[1].Value(), "fifty-six"}))
                << shown;
        }
        Screenshot(editor, "random-fill-in-editor");

        // ---- two random exams with their keys, through the real print dialog ----
        fw::Printer().SetFileName(keysPdf);
        Dialogs.Answer(fw::IDYES);  // save the changes? Yes
        AnswerPrintInVersionsWithKeys(Dialogs, Modals, 2, 2);
        Dialogs.Answer(fw::IDNO);  // add this exam to the gradebooks? No
        e.Click("PrintItOut");
        Advance(0);
        ASSERT_TRUE(testsupport::FileExists(keysPdf));
        // The test kept its own values (the job put back a copy of the test: the question is
        // looked up again).
        EXPECT_EQ(data::QuestionAt(1, 2)->MRO4E_, valuesBefore);

        if (PdfToolsPresent()) {
            // Every page, for a person to look at.
            testsupport::CommandOutput("pdftoppm -r 50 -png " + Quoted(keysPdf) + " " +
                                       Quoted(testsupport::SnapshotFolder() + "app/random-fill-in-printed"));
            const int pages = PdfPages(keysPdf);
            // Key A, key B, copy A, copy B, each on one sheet, and every sheet carries text: no
            // page is left blank after a key whose last question ends at the foot of its page.
            ASSERT_EQ(pages, 4);
            std::vector<std::string> sheets;
            for (int p = 1; p <= pages; ++p) {
                sheets.push_back(PdfPageText(keysPdf, p));
                EXPECT_NE(sheets.back().find_first_not_of(" \n\f\r\t"), std::string::npos) << "page " << p << " is blank";
            }
            const char* codes[] = {"A", "B", "A", "B"};
            for (size_t i = 0; i < sheets.size(); ++i) {
                const std::string& sheet = sheets[i];
                const bool key = i < 2;
                EXPECT_EQ(sheet.find("ANSWER KEY") != std::string::npos, key) << sheet;
                EXPECT_NE(sheet.find(std::string("Exam Code: ") + codes[i]), std::string::npos) << sheet;
                EXPECT_NE(sheet.find(kTestName), std::string::npos) << sheet;
                EXPECT_EQ(PointsShown(sheet, false), kWorth) << sheet;
                const std::vector<Product> asked = ProductsAsked(sheet);
                ASSERT_EQ(asked.size(), 2u) << sheet;
                if (key) {
                    // The key shows each version's product, and the teacher's own answer as written.
                    EXPECT_EQ(AnswersShown(sheet), (std::vector<std::string>{asked[0].Value(), asked[1].Value(), "fifty-six"}))
                        << sheet;
                } else {
                    EXPECT_TRUE(AnswersShown(sheet).empty()) << sheet;
                    // A copy asks what its version's key answers.
                    const std::vector<Product> keyed = ProductsAsked(sheets[i - 2]);
                    ASSERT_EQ(keyed.size(), 2u);
                    for (size_t k = 0; k < 2; ++k) EXPECT_EQ(asked[k].Value(), keyed[k].Value()) << sheet;
                }
            }
            // The two random exams differ.
            EXPECT_NE(ProductsAsked(sheets[0])[0].Value() + ProductsAsked(sheets[0])[1].Value(),
                      ProductsAsked(sheets[1])[0].Value() + ProductsAsked(sheets[1])[1].Value());
        }

        // ---- posted on line to both classes ----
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
        EXPECT_EQ(posted.Name, kTestName);
        // Six questions, the random one once per version.
        ASSERT_EQ(posted.Questions.size(), 7u);
        std::vector<const yearroad::exam::PostedQuestion*> versions;
        for (const auto& q : posted.Questions)
            if (!ProductsAsked(q.Text).empty()) versions.push_back(&q);
        ASSERT_EQ(versions.size(), 2u);
        std::vector<Product> asked;
        for (const auto* q : versions) {
            asked.push_back(ProductsAsked(q->Text).front());
            // The posted answer of each version is its product too.
            EXPECT_EQ(q->Answer, asked.back().Value()) << q->Text;
        }
        const int choiceItem = posted.Questions[0].Item, secondChoiceItem = posted.Questions[3].Item;
        const int trueFalseItem = posted.Questions[4].Item, wordsItem = posted.Questions[5].Item;
        const int falseItem = posted.Questions[6].Item;
        e.Click("ImportOKButton");
        Advance(0);
        ASSERT_TRUE(TheMainForm->Visible());

        // ---- Ann multiplies right, Bo gets the second version wrong ----
        const std::string wrong = std::to_string(asked[1].a * asked[1].b + 1);
        std::vector<std::string> download =
            approad::HandedInItems(kTestName, "71", "Ann Lee", "S12I1001",
                     {{choiceItem, "2"}, {versions[0]->Item, asked[0].Value()}, {versions[1]->Item, asked[1].Value()},
                      {trueFalseItem, "1"}, {wordsItem, "Fifty-Six"}, {falseItem, "2"}});
        for (const std::string& line :
             approad::HandedInItems(kTestName, "72", "Bo Chan", "S7I2002",
                      {{choiceItem, "1"}, {versions[0]->Item, asked[0].Value() + " "}, {versions[1]->Item, wrong},
                       {secondChoiceItem, "2"}, {trueFalseItem, "1"}, {wordsItem, "fifty six"}}))
            download.push_back(line);
        Server.SetModeReply("GETEXAMS", testsupport::ReplyData(download));
        ClickTab(main, shell::kPageGradedExams);
        main.Click("BitBtn1");
        Advance(0);
        EXPECT_EQ(Messages().back(), "Done Retrieving Exams.");
        const std::vector<std::string> graded = Items(TheMainForm->SelectGradedExamLB->Items());
        const auto listed = std::find(graded.begin(), graded.end(), kTestName);
        ASSERT_NE(listed, graded.end());

        // In page order: choice, version 1, version 2, choice, true/false, words, true/false,
        // each worth what the printed test gave it. Ann left the second choice question
        // unanswered, Bo the last one.
        const std::vector<std::string> annEarned = {"16.67", "8.33", "8.33", "0", "16.67", "16.67", "16.67"};
        const std::vector<std::string> boEarned = {"0", "8.33", "0", "16.67", "16.67", "0", "0"};
        Modals.Then([&](testsupport::FormDriver& g) {
            ASSERT_EQ(g.Form().ClassName(), "TEditTest");
            auto& view = static_cast<exams::TEditTest&>(g.Form());
            ASSERT_EQ(Items(view.FirstFieldLB->Items()), (std::vector<std::string>{"grade summary", "Ann Lee", "Bo Chan"}));
            struct Student {
                int entry;
                const std::vector<std::string>& earned;
                const char* score;
                const char* name;
            };
            for (const Student& s : {Student{1, annEarned, "83.33", "ann"}, Student{2, boEarned, "41.67", "bo"}}) {
                SCOPED_TRACE(s.name);
                g.ChooseItem("FirstFieldLB", s.entry);
                view.FirstFieldLBChange(view.FirstFieldLB);
                // One score, rounded one way, beside the page and on it.
                EXPECT_EQ(view.Label1->Caption(), std::string("Score: ") + s.score + " points");
                std::vector<exams::TDrawnText> page = PageTexts(view);
                const std::string header = std::string("   ") + s.score + "/100";
                EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](const exams::TDrawnText& t) {
                    return t.Text.size() > header.size() && t.Text.substr(t.Text.size() - header.size()) == header;
                })) << header;
                std::string shown;
                for (const exams::TDrawnText& t : page) shown += t.Text + "\n";
                EXPECT_EQ(EarnedPoints(shown), s.earned) << shown;
                EXPECT_EQ(PointsShown(shown, true), kWorth) << shown;
                EXPECT_EQ(shown.find("( pts)"), std::string::npos);
                // The page fits its pane: no wider than what the scroll box shows beside its bar.
                EXPECT_LE(view.PaintBox1->Width(), view.ScrollBox1->PaneWidth());
                // So it does when the teacher makes the window narrower or wider.
                const int width = view.Width();
                for (int delta : {-150, 200}) {
                    view.SetWidth(width + delta);
                    g.ProcessMessages();
                    EXPECT_LE(view.PaintBox1->Width(), view.ScrollBox1->PaneWidth()) << delta;
                }
                view.SetWidth(width);
                g.ProcessMessages();
                // And back: the page narrows with its pane again.
                EXPECT_EQ(view.PaintBox1->Width(), view.ScrollBox1->PaneWidth());
                Screenshot(view, std::string("random-fill-in-graded-") + s.name);
                // The random question's versions and what follows them.
                const exams::TDrawnText* versionTwo = nullptr;
                for (const exams::TDrawnText& t : page)
                    if (t.Text == "3.") versionTwo = &t;
                ASSERT_NE(versionTwo, nullptr);
                view.ScrollBox1->VertScrollBar().SetPosition(std::max(0, versionTwo->Y - 120));
                g.ProcessMessages();
                Screenshot(view, std::string("random-fill-in-graded-") + s.name + "-versions");
                view.ScrollBox1->VertScrollBar().SetPosition(0);
            }

            // ---- both exams printed as graded copies ----
            Modals.Then([&](testsupport::FormDriver& f) {
                ASSERT_EQ(f.Form().ClassName(), "TSelectClasses");
                EXPECT_EQ(f.Form().Caption(), "Select Exams");
                f.Click("OkButton");
            });
            fw::Printer().SetFileName(gradedPdf);
            fw::TPrintDialogRequest once;
            once.Copies = 1;
            Dialogs.AnswerPrint(once);
            g.Click("PrintOutHardCopiesButton");

            // ---- the grades posted to the gradebooks ----
            approad::PostGradesToGradebooksOnly(Modals, g);
            g.Click("ImportOKButton");
        });
        main.ChooseItem("SelectGradedExamLB", static_cast<int>(listed - graded.begin()));
        main.Click("BitBtn4");
        Advance(0);
        ASSERT_TRUE(testsupport::FileExists(gradedPdf));
        if (PdfToolsPresent()) {
            // One sheet per exam, each with the score the screen showed and the same points.
            ASSERT_EQ(PdfPages(gradedPdf), 2);
            const std::string ann = PdfPageText(gradedPdf, 1), bo = PdfPageText(gradedPdf, 2);
            EXPECT_NE(ann.find("Ann Lee"), std::string::npos) << ann;
            EXPECT_NE(ann.find("83.33/100"), std::string::npos) << ann;
            EXPECT_EQ(EarnedPoints(ann), annEarned) << ann;
            EXPECT_EQ(PointsShown(ann, true), kWorth) << ann;
            EXPECT_NE(bo.find("Bo Chan"), std::string::npos) << bo;
            EXPECT_NE(bo.find("41.67/100"), std::string::npos) << bo;
            EXPECT_EQ(EarnedPoints(bo), boEarned) << bo;
            EXPECT_EQ(bo.find("( pts)"), std::string::npos) << bo;
            testsupport::CommandOutput("pdftoppm -png -r 60 " + Quoted(gradedPdf) + " " +
                                       Quoted(testsupport::SnapshotFolder() + "app/random-fill-in-graded-paper"));
        }
        // Each gradebook holds the score the page showed: Ann in Math, Bo in Bio.
        for (const auto& [file, score] : {std::pair<const char*, const char*>{"GBOOKS/MATH.CSF", "83.33"},
                                          std::pair<const char*, const char*>{"GBOOKS/BIO.CSF", "41.67"}}) {
            const std::string values = IniValues(Folder.File(file), {"ClassH/NE1", "STUD1/ES1"});
            const size_t comma = values.find(',');
            ASSERT_NE(comma, std::string::npos) << values;
            EXPECT_EQ(values.substr(0, comma), kTestName) << file;
            EXPECT_EQ(data::FormatUpTo2Decimals(fw::StrToFloat(values.substr(comma + 1))), score) << values;
        }
        CloseMainWindow();
    });
}

}  // namespace random_fill_in_road_test
