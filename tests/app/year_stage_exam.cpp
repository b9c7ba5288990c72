// Stage 4 of the teacher's year: the year's exam. From the main window the teacher writes
// "Year Exam" through the exam dialogs (a question of each of the seven kinds, two
// random-number questions and a crossword), saves it and prints it per seating chart for every
// class in as many random versions as the charts need, with their answer keys, to the PDF
// printer; then posts it on line to kTypedClass and kImportedClass (sending the passwords that
// posting finds missing), fetches the exams the stand-in hands in for every student of those
// classes, grades the essays in the essay-grading window and posts the grades into both
// gradebooks and to the students. The stage starts and ends on the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "app/road_helpers.h"
#include "app/year_road.h"
#include "app/year_stage_exam.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/graded_exams.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/edit_test.h"
#include "exams/exam_printing.h"
#include "exams/grading_dialogs.h"
#include "exams/post_exams.h"
#include "exams/print_options.h"
#include "exams/test_config.h"
#include "framework/core/dialogs.h"
#include "framework/core/pascal.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/select_classes.h"

using approad::ChooseText;
using approad::TypeInto;
using shell::TheMainForm;
using namespace yearroad::exam;

namespace year_stage_exam {

// Replaces the whole text of a one-line field as a teacher would: select it, type over it.
void Retype(testsupport::FormDriver& f, const std::string& field, const std::string& text) {
    f.Focus(field);
    f.PressKey(fw::VK_HOME);
    f.PressKey(fw::VK_END, {fw::ssShift});
    f.TypeKeys(text);
}

// A click on an item of the question editor's "insert" list (a list reports a click when its
// choice changes).
void ClickInsert(testsupport::FormDriver& f, exams::TEditQuestion& q, int index) {
    q.MathAppend->SetItemIndex(-1);
    const fw::TRect r = q.MathAppend->ItemRect(index);
    f.ClickAt(*q.MathAppend, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

constexpr const char* kNumbersSection = "Numbers and Words";

enum { kRandomNumber = 0, kTheAnswer = 1, kBadAnswer = 2 };

// A random-number multiple-choice question: "What is <a> <op> <b>?", the answer first and two
// random bad answers, in the given number of versions.
void WriteRandomQuestion(testsupport::FormDriver& q, const std::string& op, const std::string& expression,
                         const std::string& versions, const std::string& points) {
    auto& form = static_cast<exams::TEditQuestion&>(q.Form());
    // The editor offers the section of the question selected last: the teacher picks the new one.
    ChooseText(q, "SectionSelection", kNumbersSection);
    ChooseText(q, "ComboBox1", "3");
    Retype(q, "Points", points);
    q.Click("RandOptButton");
    q.Click("MathQuestion");
    ASSERT_TRUE(form.MathAppend->Visible());
    TypeInto(q, "QuestionEditor", "What is ");
    ClickInsert(q, form, kRandomNumber);
    q.TypeKeys(" " + op + " ");
    ClickInsert(q, form, kRandomNumber);
    q.TypeKeys("?");
    q.Focus("AnswerA");
    ClickInsert(q, form, kTheAnswer);
    q.Focus("AnswerB");
    ClickInsert(q, form, kBadAnswer);
    q.Focus("AnswerC");
    ClickInsert(q, form, kBadAnswer);
    EXPECT_EQ(form.AnswerMemos[0]->Text(), "<ANSWER>");
    EXPECT_EQ(form.AnswerMemos[1]->Text(), "<RNUM3>");
    EXPECT_EQ(form.AnswerMemos[2]->Text(), "<RNUM4>");
    EXPECT_EQ(form.VariableRowCount(), 4);
    TypeInto(q, "AnswerExpression", expression);
    ChooseText(q, "NumberRandQuests", versions);
}

}  // namespace year_stage_exam

namespace yearroad {

using namespace year_stage_exam;

void TeacherYear::TheExam() {
    testsupport::FormDriver main = Drive(*TheMainForm);
    Dialogs.SetAutoOk(true);
    const size_t stageStart = Server.RequestCount();
    const size_t modalsAtStart = Modals.FormsShown().size();

    // The classes (file and listed name) in the order of the GBOOKS index, as the print job
    // takes them.
    auto classesInIndexOrder = [&] {
        std::vector<std::pair<std::string, std::string>> classes;
        for (int k = 1; k <= data::IndexEntryCount(data::GbooksIndex); ++k) {
            std::string file, comment, name;
            data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
            classes.emplace_back(file, name);
        }
        return classes;
    };

    // A class as its file holds it now, read by the data layer.
    auto loadClass = [&](const std::string& file) {
        auto c = std::make_unique<data::gradebooktype>();
        data::TMemIniFile store(file);
        data::LoadClassFile(*c, store);
        return c;
    };

    // Every class with a seating chart gets one copy per student in seat order, each of the
    // version its seat was given, after one answer key per version.
    auto checkPrintedExams = [&](const std::string& pdf) {
        if (!PdfToolsPresent()) return;
        const std::string text = PdfText(pdf);
        PdfSnapshot(pdf, "year-exam-printed");
        std::vector<std::string> keys;
        std::vector<std::pair<std::string, std::string>> copies;  // (code, name)
        std::vector<std::string> copyTexts;
        // The student's name stands underlined on the name line: "Name: _Ann Lee_____".
        const std::regex name(R"(Name:\s*_+([^_\n]*[^_\s]))");
        const std::regex mark("(ANSWER KEY)|Exam Code: ([^\n]*)");
        bool key = false;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it) {
            if ((*it)[1].matched) {
                key = true;
                continue;
            }
            const std::string code = fw::TrimRight((*it)[2].str());
            if (key) {
                keys.push_back(code);
            } else {
                const size_t from = static_cast<size_t>(it->position(0));
                const size_t next = text.find("Exam Code: ", from + 1);
                const std::string exam = text.substr(from, next == std::string::npos ? std::string::npos : next - from);
                std::smatch m;
                copies.emplace_back(code, std::regex_search(exam, m, name) ? m[1].str() : std::string("?"));
                copyTexts.push_back(exam);
            }
            key = false;
        }
        int versions = 1;
        std::vector<std::pair<std::string, std::string>> expected;
        for (const auto& [file, listed] : classesInIndexOrder()) {
            const std::unique_ptr<data::gradebooktype> loaded = loadClass(file);
            const data::gradebooktype& c = *loaded;
            if (c.SeatingCharts.empty()) continue;
            std::vector<int32_t> seatVersions, seatOrder, studentOrder;
            int highest = 1;
            data::ComputeSeatExamVersions(c, 1, seatVersions, highest);
            versions = std::max(versions, highest);
            const std::vector<data::Seats>& seats = c.SeatingCharts[0].ChartSeats;
            seatOrder.assign(seats.size(), 0);
            for (const data::Seats& seat : seats) studentOrder.resize(studentOrder.size() + seat.SeatSlots.size());
            data::ComputeSeatPrintOrder(c, 1, seatOrder, studentOrder);
            // Empty places hold student 0.
            studentOrder.erase(std::remove(studentOrder.begin(), studentOrder.end(), 0), studentOrder.end());
            EXPECT_EQ(studentOrder.size(), static_cast<size_t>(data::StudentCount(c))) << c.CLASSNAME;
            for (int32_t student : studentOrder) {
                const int v = exams::SeatVersionForStudent(c, 1, seatVersions, student);
                expected.emplace_back(std::string(1, static_cast<char>('A' + v - 1)) + " " + listed,
                                      data::GetStudentField(c, 1, student));
            }
        }
        std::vector<std::string> letters;
        for (int v = 0; v < versions; ++v) letters.push_back(std::string(1, static_cast<char>('A' + v)));
        EXPECT_EQ(keys, letters);
        EXPECT_EQ(copies, expected);
        // The keys show the fill-in's answer and the crossword's letters; copies do not.
        const size_t firstCopy = text.find("Exam Code: " + (copies.empty() ? std::string("?") : copies[0].first));
        EXPECT_NE(text.substr(0, firstCopy).find(kFillInAnswer), std::string::npos);
        for (size_t i = 0; i < copyTexts.size(); ++i) {
            EXPECT_EQ(copyTexts[i].find(kFillInAnswer), std::string::npos) << copies[i].second;
            for (const char* part : {kChoiceQuestion, kEssayQuestion, "Across", "Down", "The gas we breathe in"})
                EXPECT_NE(copyTexts[i].find(part), std::string::npos) << part << " for " << copies[i].second;
        }
    };

    // The grading view: one student's score as graded, every essay graded from the list of
    // those not graded yet, then "Post Grades" with both boxes ticked.
    auto gradeAndPost = [&](testsupport::FormDriver& g, const std::vector<OnlineStudent>& students,
                            const std::vector<double>& autoScores) {
        ASSERT_EQ(g.Form().ClassName(), "TEditTest");
        auto& view = static_cast<exams::TEditTest&>(g.Form());
        EXPECT_EQ(view.Caption(), "Grade Exam - Year Exam");
        std::vector<std::string> entries = {"grade summary"};
        for (const OnlineStudent& s : students) entries.push_back(s.Name);
        ASSERT_EQ(Items(view.FirstFieldLB->Items()), entries);
        g.ProcessMessages();
        Screenshot(view, "year-exam-grading-summary");
        g.ChooseItem("FirstFieldLB", 2);
        view.FirstFieldLBChange(view.FirstFieldLB);
        EXPECT_EQ(view.Label1->Caption(), "Score: " + data::FormatUpTo2Decimals(autoScores[1]) + " points");
        g.ProcessMessages();
        // The page keeps to its pane, puzzles and all.
        EXPECT_LE(view.PaintBox1->Width(), view.ScrollBox1->PaneWidth());
        Screenshot(view, "year-exam-grading-student");
        // The puzzles at the page's end, drawn within it.
        view.ScrollBox1->VertScrollBar().SetPosition(view.PaintBox1->Height());
        g.ProcessMessages();
        Screenshot(view, "year-exam-grading-puzzles");
        view.ScrollBox1->VertScrollBar().SetPosition(0);

        Dialogs.Answer(fw::IDYES);  // go back to grade the essays? Yes
        g.Click("PostGrades");
        ASSERT_NE(exams::QuestionsNotGraded, nullptr);
        ASSERT_TRUE(exams::QuestionsNotGraded->Visible());
        std::vector<std::string> ungraded;
        for (const OnlineStudent& s : students) ungraded.push_back(s.Name + " Question # 5");
        ASSERT_EQ(Items(exams::QuestionsNotGraded->NotGradedLB->Items()), ungraded);
        for (size_t k = 0; k < students.size(); ++k) {
            Modals.Then([&, k](testsupport::FormDriver& x) {
                ASSERT_EQ(x.Form().ClassName(), "TEditExam");
                auto& dialog = static_cast<exams::TEditExam&>(x.Form());
                EXPECT_EQ(dialog.StudentAnswer->Text().rfind(students[k].Name + " writes", 0), 0u);
                EXPECT_EQ(dialog.Label5->Caption(), "out of 5 points");
                EXPECT_EQ(dialog.Points->Text(), "0");
                for (int i = 0; i < EssayPoints(k); ++i) dialog.PointsSB->SetPosition(499);
                EXPECT_EQ(dialog.Points->Text(), fw::IntToStr(EssayPoints(k)));
                dialog.StudentMemo->SetText("Graded in class.");
                if (k == 0) Screenshot(dialog, "year-exam-grade-essay");
                Dialogs.Answer(fw::IDYES);  // done grading this item? Yes
                x.Click("OKButton");
            });
            exams::QuestionsNotGraded->NotGradedLB->SetItemIndex(static_cast<int>(k));
            exams::QuestionsNotGraded->NotGradedLBClick(nullptr);
            EXPECT_EQ(view.FirstFieldLB->ItemIndex(), static_cast<int>(k) + 1);
        }
        exams::QuestionsNotGraded->Close();
        g.ProcessMessages();
        Screenshot(view, "year-exam-grading-graded");

        Modals.Then([&](testsupport::FormDriver& p) {
            ASSERT_EQ(p.Form().ClassName(), "TPostExams");
            auto& dialog = static_cast<exams::TPostExams&>(p.Form());
            EXPECT_TRUE(dialog.PostGBook->Checked());
            EXPECT_TRUE(dialog.EmailStudents->Checked());
            EXPECT_FALSE(dialog.VerifyNameOnly->Checked());
            Modals.Then([&](testsupport::FormDriver& r) {
                ASSERT_EQ(r.Form().ClassName(), "TPostExamsResults");
                auto& results = static_cast<exams::TPostExamsResults&>(r.Form());
                ASSERT_EQ(results.Rows.size(), students.size());
                for (size_t k = 0; k < students.size(); ++k) {
                    EXPECT_EQ(results.Rows[k].Name, students[k].Name);
                    EXPECT_TRUE(results.Rows[k].Gradebook) << students[k].Name;
                    EXPECT_TRUE(results.Rows[k].Www) << students[k].Name;
                }
                r.ProcessMessages();
                Screenshot(results, "year-exam-post-results");
                r.Click("OKButton");
            });
            p.Click("OKButton");
        });
        g.Click("PostGrades");
        g.Click("ImportOKButton");
    };

    // The merged scores in both class files, and the results and mail the stand-in received.
    auto checkMergedAndMailed = [&](const std::vector<OnlineStudent>& students, const std::vector<double>& autoScores,
                                    bool broadcast) {
        std::vector<std::string> modes;
        for (size_t i = stageStart; i < Server.RequestCount(); ++i) modes.push_back(Server.RequestAt(i).Mode);
        std::vector<std::string> expected = {"POSTEXAM", "SENDEMAILS", "GETEXAMS", "SENDEMAILS"};
        if (!broadcast) expected.erase(expected.begin() + 1);
        EXPECT_EQ(modes, expected);
        const testsupport::RecordedRequest sent = Server.LastRequest();
        ASSERT_TRUE(sent.HasField("POSTRESULTS"));
        const std::string mail = sent.Field("SENDEMAILS"), results = sent.Field("POSTRESULTS");
        std::map<std::string, std::vector<std::string>> keys;
        for (size_t k = 0; k < students.size(); ++k) {
            const OnlineStudent& s = students[k];
            const double total = autoScores[k] + EssayPoints(k);
            const std::string score = data::FormatUpTo2Decimals(total);
            const size_t block = mail.find("\x08---\r" + s.Email + "\r");
            ASSERT_NE(block, std::string::npos) << s.Email;
            const size_t end = mail.find("\x08---", block + 1);
            const std::string own = mail.substr(block, end == std::string::npos ? std::string::npos : end - block);
            EXPECT_NE(own.find("\rExam: Year Exam\rRaw Score: " + score + "\r"), std::string::npos) << own;
            const size_t result = results.find("\x08---\r" + s.Name + "\r");
            ASSERT_NE(result, std::string::npos) << s.Name;
            EXPECT_EQ(results.find("\rYear Exam\r" + score + "\r", result),
                      results.find("\rYear Exam\r", result)) << s.Name;
            keys[s.Class].push_back("STUD" + fw::IntToStr(s.Number) + "/ES");
        }
        for (const char* name : {kTypedClass, kImportedClass}) {
            const std::string file = Folder.File(ClassFiles.at(name));
            const std::string ne = IniValues(file, {"ClassH/NE"});
            EXPECT_EQ(IniValues(file, {"ClassH/NE" + ne}), "Year Exam") << name;
            std::vector<std::string> names;
            for (const std::string& key : keys[name]) names.push_back(key + ne);
            std::string expected;
            for (size_t k = 0; k < students.size(); ++k)
                if (students[k].Class == name)
                    expected += (expected.empty() ? "" : ",") + fw::FloatToStr(autoScores[k] + EssayPoints(k));
            EXPECT_EQ(IniValues(file, names), expected) << name;
        }
        data::TestData stored;
        ASSERT_TRUE(stored.ReadResultsFile(data::ExamsFilePath()));
        int posted = 0;
        for (int k = 1; k <= stored.ExamCount(); ++k) {
            const data::examresulttype* exam = stored.ExamAt(k);
            if (exam->ExamTestName != "Year Exam") continue;
            ++posted;
            EXPECT_TRUE(exam->ResultsPosted && exam->EmailSent) << exam->EnteredName;
        }
        EXPECT_EQ(posted, static_cast<int>(students.size()));
    };

    // ---- "Year Exam" written through the exam dialogs ----
    ClickTab(main, shell::kPageExams);
    Modals.Then([&](testsupport::FormDriver& o) {
        ASSERT_EQ(o.Form().ClassName(), "TTestConfig");
        TypeInto(o, "TestName", "Year Exam");
        TypeInto(o, "TestCategory", "Tests");
        auto& fields = o.Find<fw::TCheckListBox>("studentinput");
        const int name = fields.Items().IndexOf("Name");
        ASSERT_GE(name, 0);
        fields.SetChecked(name, true);
        Screenshot(o.Form(), "year-exam-options");
        o.Click("OkButton");
    });
    Modals.Then([&](testsupport::FormDriver& s) {
        ASSERT_EQ(s.Form().ClassName(), "TEditSection");
        TypeInto(s, "SectionName", "Science");
        s.Click("ApplyPoints");  // points set question by question
        s.Click("OkButton");
    });
    Modals.Then([&](testsupport::FormDriver& q) {
        ASSERT_EQ(q.Form().ClassName(), "TEditQuestion");
        TypeInto(q, "QuestionEditor", kChoiceQuestion);
        ChooseText(q, "ComboBox1", "4");
        Retype(q, "Points", "2");
        TypeInto(q, "AnswerA", "Lungs");
        TypeInto(q, "AnswerB", "Heart");
        TypeInto(q, "AnswerC", "Liver");
        TypeInto(q, "AnswerD", "Stomach");
        q.Click("AnswerACB");
        q.Click("AnswerBCB");
        q.Click("OkButton");
    });
    main.Click("NewExam");
    Advance(0);
    exams::TEditTest& editor = *exams::EditTest;
    ASSERT_TRUE(editor.Visible());
    ASSERT_EQ(data::CurrentTest.TestName, "Year Exam");
    testsupport::FormDriver e = Drive(editor);

    Modals.Then([&](testsupport::FormDriver& q) {
        ChooseText(q, "QuestionTypeCB", "True/False");
        TypeInto(q, "QuestionEditor", kTrueFalseQuestion);
        Retype(q, "Points", "1");
        q.Click("OkButton");  // "True" is ticked
    });
    e.Click("AddQuestion");
    Modals.Then([&](testsupport::FormDriver& q) {
        ChooseText(q, "QuestionTypeCB", "Matching");
        TypeInto(q, "QuestionEditor", kMatchingQuestion);
        ChooseText(q, "ComboBox1", "3");
        Retype(q, "Points", "3");
        const char* pairs[3][2] = {{"Dog", "Woof"}, {"Cat", "Meow"}, {"Cow", "Moo"}};
        for (int i = 0; i < 3; ++i) {
            TypeInto(q, std::string("Answer") + static_cast<char>('A' + i), pairs[i][0]);
            TypeInto(q, "MatchM" + fw::IntToStr(i + 1), pairs[i][1]);
        }
        q.Click("OkButton");
    });
    e.Click("AddQuestion");
    Modals.Then([&](testsupport::FormDriver& q) {
        ChooseText(q, "QuestionTypeCB", "Fill-In Blank");
        TypeInto(q, "QuestionEditor", std::string(kFillInQuestion) + " ____.");
        TypeInto(q, "FillInTEdit", kFillInAnswer);
        Retype(q, "Points", "2");
        q.Click("OkButton");
    });
    e.Click("AddQuestion");
    Modals.Then([&](testsupport::FormDriver& q) {
        ChooseText(q, "QuestionTypeCB", "Essay");
        TypeInto(q, "QuestionEditor", kEssayQuestion);
        Retype(q, "Points", "5");
        Screenshot(q.Form(), "year-exam-essay");
        q.Click("OkButton");
    });
    e.Click("AddQuestion");

    Modals.Then([&](testsupport::FormDriver& s) {
        TypeInto(s, "SectionName", kNumbersSection);
        s.Click("ApplyPoints");
        s.Click("OkButton");
    });
    e.Click("AddSection");
    Modals.Then([&](testsupport::FormDriver& q) {
        WriteRandomQuestion(q, "+", "<RNUM1>+<RNUM2>", "3", "3");
        Screenshot(q.Form(), "year-exam-random-sum");
        q.Click("OkButton");
    });
    e.Click("AddQuestion");
    Modals.Then([&](testsupport::FormDriver& q) {
        WriteRandomQuestion(q, "times", "<RNUM1>*<RNUM2>", "2", "2");
        q.Click("OkButton");
    });
    e.Click("AddQuestion");
    Modals.Then([&](testsupport::FormDriver& q) {
        ASSERT_EQ(q.TextOf("QuestionTypeCB"), "Crossword");
        ChooseText(q, "SectionSelection", kNumbersSection);
        TypeInto(q, "QuestionEditor", "Complete the biology crossword.");
        ChooseText(q, "ComboBox1", "5");
        Retype(q, "Points", "5");
        const char* clues[5][2] = {{"The gas we breathe in", "OXYGEN"},
                                   {"A unit of heredity", "GENE"},
                                   {"The smallest unit of life", "CELL"},
                                   {"Where a plant makes its food", "LEAF"},
                                   {"A protein that speeds up reactions", "ENZYME"}};
        for (int i = 0; i < 5; ++i) {
            TypeInto(q, std::string("Answer") + static_cast<char>('A' + i), clues[i][0]);
            TypeInto(q, "EditW" + fw::IntToStr(i + 1), clues[i][1]);
        }
        Screenshot(q.Form(), "year-exam-crossword");
        q.Click("OkButton");
    });
    e.Click("AddCWord");
    Modals.Then([&](testsupport::FormDriver& q) {
        ChooseText(q, "QuestionTypeCB", "Word Find");
        ChooseText(q, "SectionSelection", kNumbersSection);
        TypeInto(q, "QuestionEditor", "Find the chemistry words in the grid.");
        ChooseText(q, "ComboBox1", "4");
        Retype(q, "Points", "2");
        const char* words[4] = {"ATOM", "ION", "MOLE", "ACID"};
        for (int i = 0; i < 4; ++i) TypeInto(q, std::string("Answer") + static_cast<char>('A' + i), words[i]);
        q.Click("OkButton");
    });
    e.Click("AddQuestion");
    {
        const std::vector<std::string>& shown = Modals.FormsShown();
        const std::vector<std::string> written(shown.begin() + static_cast<std::ptrdiff_t>(modalsAtStart), shown.end());
        std::vector<std::string> expected = {"TTestConfig", "TEditSection"};
        expected.insert(expected.end(), 5, "TEditQuestion");
        expected.push_back("TEditSection");
        expected.insert(expected.end(), 4, "TEditQuestion");
        ASSERT_EQ(written, expected);
    }
    ASSERT_EQ(data::SectionCount(), 2);
    ASSERT_EQ(data::SectionQuestionCount(1), 5);
    ASSERT_EQ(data::SectionQuestionCount(2), 4);
    // Drawing the page lays the puzzles out.
    e.ProcessMessages();
    editor.RedrawTest();
    ASSERT_TRUE(data::QuestionAt(2, 3)->CR_CCW);
    EXPECT_EQ(data::QuestionAt(2, 3)->Placements.size(), 5u);
    EXPECT_EQ(e.TextOf("TotalTestPoints"), "Test Points: 25");
    Screenshot(editor, "year-exam-editor");
    editor.ScrollBox1->VertScrollBar().SetPosition(editor.PaintBox1->Height() / 2);
    Screenshot(editor, "year-exam-editor-puzzles");
    editor.ScrollBox1->VertScrollBar().SetPosition(0);

    // ---- saved, then printed per seating chart with keys ----
    const std::string testFile = data::CurrentTestFile;
    const std::string pdf = Folder.File("year-exam.pdf");
    fw::Printer().SetFileName(pdf);
    Dialogs.Answer(fw::IDYES);  // save the changes to Year Exam? Yes
    Dialogs.AnswerPrinterSetup({});
    Modals.Then([&](testsupport::FormDriver& f) {
        ASSERT_EQ(f.Form().ClassName(), "TPrintOptions");
        auto& options = static_cast<exams::TPrintOptions&>(f.Form());
        f.Click("RadioButton2");
        f.Click("UseSeatingCharts");
        EXPECT_TRUE(options.PrintStudNames->Checked());
        f.Click(*options.AnswerKeys->Buttons(1));
        Screenshot(f.Form(), "year-exam-print-options");
        Modals.Then([&](testsupport::FormDriver& c) {
            ASSERT_EQ(c.Form().ClassName(), "TSelectClasses");
            auto& dialog = static_cast<shell::TSelectClasses&>(c.Form());
            EXPECT_EQ(dialog.Label1->Caption(), "Select Classes to print exams for...");
            for (int i = 0; i < dialog.ListLB->Items().Count(); ++i) dialog.ListLB->SetChecked(i, true);
            c.Click("OkButton");
        });
        f.Click("OkButton");
    });
    Dialogs.Answer(fw::IDNO);  // add this exam to the gradebooks? No: posting the grades adds it
    e.Click("PrintItOut");
    Advance(0);
    ASSERT_TRUE(testsupport::FileExists(testFile));
    EXPECT_EQ(IniValues(testFile, {"Main/TestName", "Section1/NQ", "Section2/NQ", "1Quest1/QT", "1Quest2/QT",
                                   "1Quest3/QT", "1Quest4/QT", "1Quest5/QT", "2Quest1/QT", "2Quest2/QT",
                                   "2Quest3/QT", "2Quest4/QT", "2Quest1/MRO1", "2Quest1/MRO3", "2Quest2/MRO3",
                                   "1Quest4/FILLINA"}),
              "Year Exam,5,4,0,1,2,6,3,0,0,4,5,1,3,2,H2O");
    ASSERT_TRUE(testsupport::FileExists(pdf));
    checkPrintedExams(pdf);

    // ---- posted on line to two classes ----
    // Typed and imported students have no web passwords yet: posting says so and the teacher
    // sends them with the broadcast it opens.
    bool lacking = false;
    for (const char* name : {kTypedClass, kImportedClass}) {
        const std::unique_ptr<data::gradebooktype> c = loadClass(Folder.File(ClassFiles.at(name)));
        lacking = lacking || data::StudentPasswordsPending(*c) || data::ParentPasswordsPending(*c);
    }
    Modals.Then([&](testsupport::FormDriver& c) {
        ASSERT_EQ(c.Form().ClassName(), "TSelectClasses");
        auto& dialog = static_cast<shell::TSelectClasses&>(c.Form());
        EXPECT_EQ(dialog.Label1->Caption(), "Select Classes to have access to Exam");
        const std::vector<std::string> names = Items(dialog.ListLB->Items());
        for (const char* name : {kTypedClass, kImportedClass}) {
            const auto at = std::find(names.begin(), names.end(), name);
            ASSERT_NE(at, names.end()) << name;
            dialog.ListLB->SetChecked(static_cast<int>(at - names.begin()), true);
        }
        c.Click("OkButton");
    });
    Dialogs.Answer(fw::IDNO);  // randomise the matching answers first? No
    Dialogs.AnswerOk();        // "Exam has been posted."
    if (lacking) Modals.Then([&](testsupport::FormDriver& m) {
        ASSERT_EQ(m.Form().ClassName(), "TSendEmailForm");
        EXPECT_EQ(m.Form().Caption(), "Broadcast (new) Passwords");
        Screenshot(m.Form(), "year-exam-password-broadcast");
        Modals.Then([&](testsupport::FormDriver& c) {
            ASSERT_EQ(c.Form().ClassName(), "TConfirm");
            c.Click("BitBtn1");
        });
        m.Click("OkButton");
    });
    const size_t before = Server.RequestCount();
    e.Click("PostToWWW");
    Advance(0);
    const std::vector<testsupport::RecordedRequest> posted = Server.Requests();
    ASSERT_EQ(posted.size(), before + (lacking ? 2 : 1));
    EXPECT_EQ(posted[before].Mode, "POSTEXAM");
    // The class list: byte 8, name, byte 8, on-line number, for each class in index order.
    std::string classList;
    for (const auto& [file, listed] : classesInIndexOrder()) {
        const std::unique_ptr<data::gradebooktype> c = loadClass(file);
        if (listed == kTypedClass || listed == kImportedClass)
            classList += "\x08" + c->CLASSNAME + "\x08" + fw::IntToStr(c->IDNOC);
    }
    EXPECT_EQ(posted[before].Field("CLASSES"), classList);
    if (lacking) {
        EXPECT_EQ(posted.back().Mode, "SENDEMAILS");
        EXPECT_TRUE(posted.back().HasField("SAVEPWU"));
    }
    EXPECT_EQ(IniValues(testFile, {"Main/PTOI"}), "1");
    const PostedTest test = ReadPostedTest(posted[before].Field("TESTDATA"));
    EXPECT_EQ(test.Name, "Year Exam");
    EXPECT_EQ(test.Fields, std::vector<std::string>{"Name"});
    // Nine questions, the random ones once per version: 5 + 3 + 2 + 1 + 1.
    ASSERT_EQ(test.Questions.size(), 12u);

    // The editor closes with OK; the test is saved and listed.
    e.Click("ImportOKButton");
    Advance(0);
    ASSERT_TRUE(TheMainForm->Visible());
    EXPECT_EQ(Items(TheMainForm->SelectExamLB->Items()).back(), "Year Exam");
    Screenshot(*TheMainForm, "year-exam-exams-page");

    // ---- every student of the two classes hands in; the teacher fetches them ----
    std::vector<OnlineStudent> students;
    for (const char* name : {kTypedClass, kImportedClass}) {
        const std::unique_ptr<data::gradebooktype> c = loadClass(Folder.File(ClassFiles.at(name)));
        const int nameField = data::StudentFieldIndex(*c, "Name");
        const int mailField = data::StudentFieldIndex(*c, "Student Email Address");
        ASSERT_EQ(data::StudentCount(*c), static_cast<int>(Students.at(name).size())) << name;
        for (int n = 1; n <= data::StudentCount(*c); ++n) {
            OnlineStudent s{name, n, data::GetStudentField(*c, nameField, n), data::GetStudentField(*c, mailField, n),
                            data::StudentAt(*c, n)->StudentPassword};
            EXPECT_EQ(s.Name, Students.at(name)[size_t(n - 1)]);
            EXPECT_FALSE(s.Login.empty()) << s.Name << " has no web password";
            EXPECT_FALSE(s.Email.empty()) << s.Name << " has no address to be mailed the grade";
            students.push_back(s);
        }
    }
    ASSERT_EQ(students.size(), size_t(kTypedStudents + kImportedStudents));
    const HandIns handIns = HandInEveryExam(test, students);
    Server.SetModeReply("GETEXAMS", testsupport::ReplyData(handIns.Download));
    ClickTab(main, shell::kPageGradedExams);
    main.Click("BitBtn1");
    Advance(0);
    EXPECT_EQ(Messages().back(), "Done Retrieving Exams.");
    const std::vector<std::string> graded = Items(TheMainForm->SelectGradedExamLB->Items());
    const auto listed = std::find(graded.begin(), graded.end(), "Year Exam");
    ASSERT_NE(listed, graded.end());
    Screenshot(*TheMainForm, "year-exam-graded-page");

    // ---- essays graded, grades posted to the gradebooks and the students ----
    main.ChooseItem("SelectGradedExamLB", static_cast<int>(listed - graded.begin()));
    Modals.Then([&](testsupport::FormDriver& g) { gradeAndPost(g, students, handIns.Auto); });
    main.Click("BitBtn4");
    Advance(0);
    ASSERT_TRUE(TheMainForm->Visible());
    checkMergedAndMailed(students, handIns.Auto, lacking);
}

}  // namespace yearroad
