// A teacher writes a new test through the exam dialogs: the test chooser creates it and the
// test options name it; then a section, a multiple-choice, a true/false, a matching and a
// ten-word crossword question are written in the section and question dialogs, and OK saves
// the test. The .TST file is read back as any INI reader would.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/edit_test.h"
#include "exams/exam_dialogs.h"
#include "exams/rich_text_services.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "richtext/editor/component/rich_text.h"
#include "saves/file_faults.h"
#include "shell/main_window.h"
#include "spell/dictionary_builder.h"
#include "spell/spell_check.h"
#include "spell/spell_dialogs.h"
#include "spell/wp_spell_check.h"

namespace exam_dialogs_road_test {

using approad::AppRoad;
using approad::ChooseText;
using approad::TypeInto;
using shell::TheMainForm;

namespace {

using ExamDialogsRoad = AppRoad;

const char* const kClues[10][2] = {
    {"Largest land animal", "ELEPHANT"}, {"Striped big cat", "TIGER"},  {"King of the jungle", "LION"},
    {"Long neck", "GIRAFFE"},            {"Black and white bear", "PANDA"}, {"Hops in Australia", "KANGAROO"},
    {"Slow reptile with a shell", "TORTOISE"}, {"Sly hunter with a bushy tail", "FOX"},
    {"Bird that hoots", "OWL"},          {"Animal with a trunk and no tusks", "TAPIR"}};

constexpr uint32_t kCrosswordSeed = 5;

}  // namespace

TEST_F(ExamDialogsRoad, WriteANewTestOfFourKindsThroughTheDialogs) {
    Seed("five_kinds");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(d, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        testsupport::FormDriver e = Drive(editor);

        // The chooser lists the registered test and creates a new one, named in the options.
        Modals.Then([&](testsupport::FormDriver& c) {
            EXPECT_EQ(c.Form().ClassName(), "TSelectTest");
            EXPECT_EQ(Items(c.Find<fw::TListBox>("TestLB").Items()), (std::vector<std::string>{"Five Kinds Quiz"}));
            Screenshot(c.Form(), "exam-dialogs-chooser");
            c.Click("NewTestButton");
        });
        Modals.Then([&](testsupport::FormDriver& o) {
            EXPECT_EQ(o.Form().ClassName(), "TTestConfig");
            EXPECT_EQ(o.TextOf("LeftMargin"), "0.75\"");
            TypeInto(o, "TestName", "Animals Test");
            TypeInto(o, "TestCategory", "Quiz");
            Screenshot(o.Form(), "exam-dialogs-options");
            o.Click("OkButton");
        });
        EXPECT_EQ(exams::ShowTestChooser(), fw::mrOk);
        EXPECT_EQ(data::CurrentTest.TestName, "Animals Test");
        EXPECT_EQ(editor.Caption(), "Edit Test - Animals Test");
        EXPECT_EQ(data::SectionCount(), 0);

        // The section's name is typed as soon as the dialog opens: the name edit has the keys.
        Modals.Then([&](testsupport::FormDriver& s) {
            EXPECT_EQ(s.Form().ClassName(), "TEditSection");
            s.TypeKeys("Animals");
            EXPECT_EQ(s.TextOf("SectionName"), "Animals");
            Screenshot(s.Form(), "exam-dialogs-section");
            s.Click("OkButton");
        });
        e.Click("AddSection");
        ASSERT_EQ(data::SectionCount(), 1);
        ASSERT_TRUE(editor.AddQuestion->Enabled());

        // Multiple choice: four choices, B is the answer.
        Modals.Then([&](testsupport::FormDriver& q) {
            EXPECT_EQ(q.Form().ClassName(), "TEditQuestion");
            // The question is typed as soon as the dialog opens: the question's editor has the keys.
            q.TypeKeys("Which animal is the largest?");
            EXPECT_NE(exams::EditorText(*static_cast<exams::TEditQuestion&>(q.Form()).QuestionEditor).find("largest"),
                      std::string::npos);
            ChooseText(q, "ComboBox1", "4");
            TypeInto(q, "AnswerA", "Mouse");
            TypeInto(q, "AnswerB", "Elephant");
            TypeInto(q, "AnswerC", "Cat");
            TypeInto(q, "AnswerD", "Dog");
            q.Click("AnswerACB");
            q.Click("AnswerBCB");
            Screenshot(q.Form(), "exam-dialogs-multiple-choice");
            q.Click("OkButton");
        });
        e.Click("AddQuestion");

        Modals.Then([&](testsupport::FormDriver& q) {
            ChooseText(q, "QuestionTypeCB", "True/False");
            TypeInto(q, "QuestionEditor", "A whale is a mammal.");
            // The word editor opens on the question's text and takes the keys at once; its
            // text comes back into the question however it is closed.
            Modals.Then([&](testsupport::FormDriver& w) {
                EXPECT_EQ(w.Form().Caption(), "Word Edit");
                w.TypeKeys("True or false: ");
                Screenshot(w.Form(), "exam-dialogs-word-editor");
                w.Form().Close();
            });
            q.Click("EditTextButton");
            EXPECT_NE(static_cast<exams::TEditQuestion&>(q.Form()).QuestionEditor->Engine().PlainText().find(
                          "True or false: A whale is a mammal."),
                      std::string::npos);
            Screenshot(q.Form(), "exam-dialogs-true-false");
            q.Click("OkButton");  // "True" is ticked
        });
        e.Click("AddQuestion");

        Modals.Then([&](testsupport::FormDriver& q) {
            ChooseText(q, "QuestionTypeCB", "Matching");
            TypeInto(q, "QuestionEditor", "Match each animal with its sound.");
            ChooseText(q, "ComboBox1", "3");
            TypeInto(q, "AnswerA", "Dog");
            TypeInto(q, "MatchM1", "Woof");
            TypeInto(q, "AnswerB", "Cat");
            TypeInto(q, "MatchM2", "Meow");
            TypeInto(q, "AnswerC", "Cow");
            TypeInto(q, "MatchM3", "Moo");
            Screenshot(q.Form(), "exam-dialogs-matching");
            q.Click("OkButton");
        });
        e.Click("AddQuestion");

        // The crossword button opens the question dialog on a crossword: ten clues and words
        // over two pages of rows.
        Modals.Then([&](testsupport::FormDriver& q) {
            EXPECT_EQ(q.TextOf("QuestionTypeCB"), "Crossword");
            EXPECT_TRUE(q.Find<fw::TButton>("CrosswordColor").Visible());
            TypeInto(q, "QuestionEditor", "Animals crossword");
            ChooseText(q, "ComboBox1", "10");
            auto& form = static_cast<exams::TEditQuestion&>(q.Form());
            ASSERT_TRUE(form.AnswersSB->Visible());
            EXPECT_EQ(form.AnswersSB->Max(), 5);
            for (int page = 0; page < 2; ++page) {
                form.AnswersSB->SetPosition(page * 5);
                q.ProcessMessages();
                for (int row = 1; row <= 5; ++row) {
                    const int i = page * 5 + row - 1;
                    TypeInto(q, "Answer" + std::string(1, static_cast<char>('A' + row - 1)), kClues[i][0]);
                    TypeInto(q, "EditW" + fw::IntToStr(row), kClues[i][1]);
                }
                if (page == 0) Screenshot(q.Form(), "exam-dialogs-crossword");
            }
            EXPECT_EQ(form.AnswerCB[0]->Caption(), "     F");
            q.Click("OkButton");
        });
        // The crossword's layout is drawn from the program's random generator, seeded from the
        // clock at start; seeded here, the road lays out the same crossword on every day.
        fw::SetRandSeed(kCrosswordSeed);
        e.Click("AddCWord");
        ASSERT_EQ(data::SectionQuestionCount(1), 4);

        // The section dialog opened again takes the name typed at once too (its OK button, the
        // last control used, does not keep the keys); cancelled, nothing is added.
        Modals.Then([&](testsupport::FormDriver& s) {
            EXPECT_EQ(s.Form().ClassName(), "TEditSection");
            s.TypeKeys("Plants");
            EXPECT_EQ(s.TextOf("SectionName"), "Plants");
            Screenshot(s.Form(), "exam-dialogs-section-again");
            s.Click("CancelButton");
        });
        e.Click("AddSection");
        ASSERT_EQ(data::SectionCount(), 1);
        // Each question's text is stored as rich text.
        const char* texts[] = {"Which animal is the largest?", "A whale is a mammal.",
                               "Match each animal with its sound.", "Animals crossword"};
        for (int i = 1; i <= 4; ++i) {
            const std::string& qs = data::QuestionAt(1, i)->QS;
            EXPECT_EQ(qs.rfind("{\\rtf1", 0), 0u) << qs;
            EXPECT_NE(qs.find(texts[i - 1]), std::string::npos) << qs;
        }
        // After the edits the page is as wide as the visible pane, or as the crossword needs when
        // that is more (its columns and three more, in its cells), never wider.
        const data::questiontype& crossword = *data::QuestionAt(1, 4);
        ASSERT_GT(crossword.CR_NC, 0);
        EXPECT_EQ(editor.PaintBox1->Width(),
                  std::max(editor.ScrollBox1->PaneWidth(), (crossword.CR_NC + 3) * crossword.CR_CL));
        Screenshot(editor, "exam-dialogs-page");

        // A new test has its file in the TEST folder from the start: OK saves it there without
        // asking.
        const std::string file = data::CurrentTestFile;
        EXPECT_EQ(file.rfind(Folder.File("TEST/"), 0), 0u) << file;
        e.Click("ImportOKButton");
        Advance(0);
        ASSERT_TRUE(testsupport::FileExists(file));
        EXPECT_EQ(IniValues(file, {"Main/TestName", "Main/TestCategory", "Section1/N", "Section1/NQ"}),
                  "Animals Test,Quiz,Animals,4");
        EXPECT_EQ(IniValues(file, {"1Quest1/QT", "1Quest1/QC", "1Quest1/QC1ANS", "1Quest1/QC2ANS", "1Quest1/QC1TA",
                                   "1Quest1/QC2TA", "1Quest1/QC4ANS"}),
                  "0,4,Mouse,Elephant,0,1,Dog");
        EXPECT_EQ(IniValues(file, {"1Quest2/QT", "1Quest2/QC", "1Quest2/QC1TA", "1Quest2/QC2TA", "1Quest2/QC1ANS"}),
                  "1,2,1,0,");
        EXPECT_EQ(IniValues(file, {"1Quest3/QT", "1Quest3/QC", "1Quest3/QC1ANS", "1Quest3/QC1ANM", "1Quest3/QC3ANM",
                                   "1Quest3/QC3TA"}),
                  "2,3,Dog,Woof,Moo,3");
        EXPECT_EQ(IniValues(file, {"1Quest4/QT", "1Quest4/QC", "1Quest4/QC1ANS", "1Quest4/QC1ANM", "1Quest4/QC10ANS",
                                   "1Quest4/QC10ANM", "1Quest4/QC10TA"}),
                  "4,10,Largest land animal,ELEPHANT,Animal with a trunk and no tusks,TAPIR,10");
        EXPECT_GE(data::FindIndexEntryByFile(data::TestIndex, file), 1);
        ASSERT_TRUE(TheMainForm->Visible());
        EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()),
                  (std::vector<std::string>{"Five Kinds Quiz", "Animals Test"}));
        CloseMainWindow();
    });
}

// Two new tests in a row from the Exams page's "New": each time the options open with the keys
// in "Name of Test", so the name typed at once names the test; each test is saved under its
// name.
TEST_F(ExamDialogsRoad, TwoNewTestsInARowTakeTheirNamesTypedAtOnce) {
    Seed("five_kinds");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest& editor = *exams::EditTest;
        const std::string names[] = {"Animals Test", "Plants Test"};
        for (const std::string& name : names) {
            // No class yet: the teacher goes on without one.
            Dialogs.Answer(fw::IDNO).AnswerOk();
            Modals.Then([&](testsupport::FormDriver& o) {
                EXPECT_EQ(o.Form().ClassName(), "TTestConfig");
                o.TypeKeys(name);
                EXPECT_EQ(o.TextOf("TestName"), name);
                // Keys lost elsewhere: the name is put in so that the rest of the road goes on.
                if (o.TextOf("TestName") != name) o.Find<fw::TEdit>("TestName").SetText(name);
                Screenshot(o.Form(), "exam-dialogs-new-options-" + name.substr(0, name.find(' ')));
                o.Click("OkButton");
            });
            Modals.Then([&](testsupport::FormDriver& s) {
                EXPECT_EQ(s.Form().ClassName(), "TEditSection");
                s.TypeKeys("Chapter 1");
                s.Click("OkButton");
            });
            Modals.Then([](testsupport::FormDriver& q) {
                EXPECT_EQ(q.Form().ClassName(), "TEditQuestion");
                q.Click("CancelButton");
            });
            d.Click("NewExam");
            Advance(0);
            ASSERT_TRUE(editor.Visible());
            EXPECT_EQ(editor.Caption(), "Edit Test - " + name);
            testsupport::FormDriver e = Drive(editor);
            const std::string file = data::CurrentTestFile;
            e.Click("ImportOKButton");
            Advance(0);
            ASSERT_TRUE(TheMainForm->Visible());
            EXPECT_EQ(IniValues(file, {"Main/TestName", "Section1/N"}), name + ",Chapter 1");
        }
        EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()),
                  (std::vector<std::string>{"Five Kinds Quiz", "Animals Test", "Plants Test"}));
        CloseMainWindow();
    });
}

// The open test's options, opened again after the teacher left them in the header, come up with
// the keys in "Name of Test": the words typed at once go into the name, which the caption, the
// page and the saved file then carry.
TEST_F(ExamDialogsRoad, TheOpenTestsOptionsTakeTheNameTypedAtOnce) {
    Seed("five_kinds");
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(d, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        testsupport::FormDriver e = Drive(editor);
        const std::string file = data::CurrentTestFile;
        Modals.Then([&](testsupport::FormDriver& o) {
            EXPECT_EQ(o.Form().ClassName(), "TTestConfig");
            o.Focus("TestHeader");
            o.Click("CancelButton");
        });
        e.Click("TestOptions");
        Modals.Then([&](testsupport::FormDriver& o) {
            o.PressKey(fw::VK_END);
            o.TypeKeys(" Final");
            EXPECT_EQ(o.TextOf("TestName"), "Five Kinds Quiz Final");
            EXPECT_EQ(o.TextOf("TestHeader"), "Answer every question. Show your work on the essay.");
            Screenshot(o.Form(), "exam-dialogs-open-test-options");
            o.Click("OkButton");
        });
        e.Click("TestOptions");
        EXPECT_EQ(editor.Caption(), "Edit Test - Five Kinds Quiz Final");
        Screenshot(editor, "exam-dialogs-open-test-renamed");
        e.Click("ImportOKButton");
        Advance(0);
        ASSERT_TRUE(TheMainForm->Visible());
        EXPECT_EQ(IniValues(file, {"Main/TestName", "Main/TestHeader"}),
                  "Five Kinds Quiz Final,Answer every question. Show your work on the essay.");
        CloseMainWindow();
    });
}

// The question dialog's "Spell Check" stops on a misspelled word in the spell checker's box:
// each of its six buttons shows its picture beside its caption, and Close ends the check.
TEST_F(ExamDialogsRoad, TheSpellCheckersButtonsShowTheirPictures) {
    Seed("five_kinds");
    // The dictionary the program ships, cut down to the words of the question.
    testsupport::WriteFile(Folder.File("ENGLISH.DCT"), spell::BuildDictionary({"which", "is", "the", "largest"}));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(d, 0);
        ASSERT_NE(opened, nullptr);
        testsupport::FormDriver e = Drive(*opened);
        std::vector<std::string> seen;
        Modals.Then([&](testsupport::FormDriver& q) {
            auto& question = static_cast<exams::TEditQuestion&>(q.Form());
            question.WPSpellDlg1->DictionaryPath = Folder.Path();
            question.SpellDlg1->DictionaryPath = Folder.Path();
            q.TypeKeys("Which planett is the largest");
            // While the box waits for the teacher its buttons are looked at once and Close is
            // pressed (again, should the check still be setting the box up for the word).
            bool looked = false, busy = false;
            QTimer whileWaiting;
            whileWaiting.setInterval(10);
            QObject::connect(&whileWaiting, &QTimer::timeout, [&] {
                auto* box = dynamic_cast<spell::TSpellDialogForm*>(question.WPSpellDlg1->Dialog());
                if (busy) return;  // the look below runs the messages too
                busy = true;
                if (box && box->Visible() && box->lblFound->Caption() == "Not found:" &&
                    box->ButtonCode == spell::bcNone) {
                    if (!looked) {
                        looked = true;
                        EXPECT_EQ(box->Caption(), "Spell Checker");
                        EXPECT_EQ(box->lblNotFound->Caption(), "planett");
                        for (fw::TBitBtn* button : {box->btnReplace, box->btnAdd, box->btnSkip, box->btnSkipAll,
                                                    box->btnSuggest, box->btnClose}) {
                            // The face, frame and caption are grey and black; the picture is coloured.
                            const int coloured = testsupport::ColouredPixels(*testsupport::Snapshot(*button));
                            if (coloured > 20) seen.push_back(button->Name());
                        }
                        Screenshot(*box, "spell-checker-box");
                    }
                    Drive(*box).Click("btnClose");
                }
                busy = false;
            });
            whileWaiting.start();
            q.Click("SpellButton");
            whileWaiting.stop();
            EXPECT_TRUE(looked) << "the spell checker's box showed the misspelled word";
            EXPECT_EQ(question.WPSpellDlg1->Dialog()->ButtonCode, spell::bcClose) << "Close ended the check";
            q.Click("CancelButton");
        });
        e.Click("AddQuestion");
        EXPECT_EQ(seen, (std::vector<std::string>{"btnReplace", "btnAdd", "btnSkip", "btnSkipAll", "btnSuggest",
                                                  "btnClose"}));
        CloseMainWindow();
    });
}

// A name with "'s" that the dictionary lacks, added from the question dialog's spell box, is
// not shown by the next "Spell Check": the teacher's Add holds, and the user dictionary keeps
// the word as it was added.
TEST_F(ExamDialogsRoad, AWordAddedWithApostropheSIsNotShownAgain) {
    Seed("five_kinds");
    testsupport::WriteFile(Folder.File("ENGLISH.DCT"), spell::BuildDictionary({"which", "is", "the", "largest"}));
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(d, 0);
        ASSERT_NE(opened, nullptr);
        testsupport::FormDriver e = Drive(*opened);
        std::vector<std::string> firstCheck, secondCheck;
        Modals.Then([&](testsupport::FormDriver& q) {
            auto& question = static_cast<exams::TEditQuestion&>(q.Form());
            question.WPSpellDlg1->DictionaryPath = Folder.Path();
            question.SpellDlg1->DictionaryPath = Folder.Path();
            q.TypeKeys("Which is the largest Zorp's");
            // Add is pressed in every box that waits for the teacher; each word shown is noted.
            std::vector<std::string>* shown = &firstCheck;
            bool busy = false;
            QTimer whileWaiting;
            whileWaiting.setInterval(10);
            QObject::connect(&whileWaiting, &QTimer::timeout, [&] {
                auto* box = dynamic_cast<spell::TSpellDialogForm*>(question.WPSpellDlg1->Dialog());
                if (busy) return;
                busy = true;
                if (box && box->Visible() && box->lblFound->Caption() == "Not found:" &&
                    box->ButtonCode == spell::bcNone) {
                    const std::string word = box->lblNotFound->Caption();
                    if (shown->empty() || shown->back() != word) shown->push_back(word);
                    Drive(*box).Click("btnAdd");
                }
                busy = false;
            });
            whileWaiting.start();
            Dialogs.Answer(fw::mrYes).AnswerOk();
            q.Click("SpellButton");
            EXPECT_EQ(Dialogs.Last().Text, "Spell Check Complete");
            shown = &secondCheck;
            Dialogs.AnswerOk();
            q.Click("SpellButton");
            EXPECT_EQ(Dialogs.Last().Text, "Spell Check Complete");
            whileWaiting.stop();
            q.Click("CancelButton");
        });
        e.Click("AddQuestion");
        EXPECT_EQ(firstCheck, (std::vector<std::string>{"Zorp's"}));
        EXPECT_TRUE(secondCheck.empty()) << "shown again: " << (secondCheck.empty() ? "" : secondCheck.front());
        EXPECT_EQ(testsupport::ReadFile(Folder.File("CUSTOM.DIC")), "zorp's\r\n");
        CloseMainWindow();
    });
}
// The program installed in a folder it may not write to, with its dictionary and the teacher's
// words of an earlier run (CUSTOM.DIC) beside it: the question dialog's "Spell Check" knows
// those words, and "Add" in the spell checker's box keeps the new word in the program folder.
// At the next start the word is known; nothing was written where the program is installed.
TEST_F(ExamDialogsRoad, AWordAddedInTheSpellCheckerIsKeptInTheProgramFolder) {
    Seed("five_kinds");
    // Read-only while the road runs; writes there fail too for a test run by the superuser,
    // whom the folder's mode does not stop.
    struct InstallFolder {
        std::string Path = testsupport::NewTempFolder("tallibar-install");
        ~InstallFolder() {
            saves::Disarm();
            saves::WatchFolder("");
            ::chmod(Path.c_str(), 0755);
            std::error_code ec;
            std::filesystem::remove_all(Path, ec);
        }
    } installed;
    const std::string install = installed.Path;
    ASSERT_FALSE(install.empty());
    testsupport::WriteFile(install + "ENGLISH.DCT", spell::BuildDictionary({"which", "is", "the", "largest"}));
    testsupport::WriteFile(install + "CUSTOM.DIC", "jupiter\r\n");
    ::chmod(install.c_str(), 0555);
    saves::WatchFolder(install);
    saves::Arm(saves::FaultPlan{saves::FaultKind::FailAtByte, 0});
    // The teacher checks the question's text; Add is pressed in every box that waits, and the
    // words shown are noted.
    auto checkQuestion = [&](std::vector<std::string>& shown, const std::string& screenshot, bool adds) {
        Modals.Then([&, screenshot, adds](testsupport::FormDriver& q) {
            auto& question = static_cast<exams::TEditQuestion&>(q.Form());
            question.WPSpellDlg1->DictionaryPath = install;
            question.SpellDlg1->DictionaryPath = install;
            q.TypeKeys("Which is the largest Jupiter Zorp");
            bool busy = false;
            QTimer whileWaiting;
            whileWaiting.setInterval(10);
            QObject::connect(&whileWaiting, &QTimer::timeout, [&] {
                auto* box = dynamic_cast<spell::TSpellDialogForm*>(question.WPSpellDlg1->Dialog());
                if (busy) return;
                busy = true;
                if (box && box->Visible() && box->lblFound->Caption() == "Not found:" &&
                    box->ButtonCode == spell::bcNone) {
                    const std::string word = box->lblNotFound->Caption();
                    if (shown.empty() || shown.back() != word) {
                        shown.push_back(word);
                        Screenshot(*box, screenshot);
                    }
                    Drive(*box).Click("btnAdd");
                }
                busy = false;
            });
            whileWaiting.start();
            if (adds) Dialogs.Answer(fw::mrYes);  // "Add ... to dictionary?"
            Dialogs.AnswerOk();
            q.Click("SpellButton");
            whileWaiting.stop();
            EXPECT_EQ(Dialogs.Last().Text, "Spell Check Complete");
            Screenshot(question, screenshot + "-done");
            q.Click("CancelButton");
        });
    };
    std::vector<std::string> firstStart, nextStart;
    for (std::vector<std::string>* shown : {&firstStart, &nextStart}) {
        Run([&] {
            CancelAccountForm();
            FinishStartup();
            testsupport::FormDriver d = Drive(*TheMainForm);
            exams::TEditTest* opened = OpenTest(d, 0);
            ASSERT_NE(opened, nullptr);
            const bool first = shown == &firstStart;
            checkQuestion(*shown, first ? "spell-add-first-start" : "spell-add-next-start", first);
            Drive(*opened).Click("AddQuestion");
            CloseMainWindow();
        });
        if (shown == &firstStart) {
            EXPECT_EQ(testsupport::FileExists(Folder.File("CUSTOM.DIC")) ? testsupport::ReadFile(Folder.File("CUSTOM.DIC"))
                                                                        : "",
                      "jupiter\r\nzorp\r\n");
        }
    }
    EXPECT_EQ(firstStart, (std::vector<std::string>{"Zorp"})) << "the earlier run's words are known";
    EXPECT_TRUE(nextStart.empty()) << "shown again: " << (nextStart.empty() ? "" : nextStart.front());
    EXPECT_FALSE(saves::FaultStruck()) << "something was written where the program is installed";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(install))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"CUSTOM.DIC", "ENGLISH.DCT"}));
    EXPECT_EQ(testsupport::ReadFile(install + "CUSTOM.DIC"), "jupiter\r\n");
}
}  // namespace exam_dialogs_road_test
