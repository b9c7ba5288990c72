// The teacher's on-line exam road end to end: "Post Test to Internet" for two classes, the
// stand-in hands in two exams (Ann answers the matching question, Bo writes the essay),
// "Retrieve Handed-In Exams From Internet", the grading view with the essay scored through the
// not-graded list and the arrows, then "Post Grades" with both boxes ticked: the scores land in
// the class files, the results and messages reach the stand-in, and the results list names
// both students.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "app/server_road.h"
#include "data/graded_exams.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/setup_file.h"
#include "data/test_file.h"
#include "exams/edit_test.h"
#include "exams/grading_dialogs.h"
#include "exams/post_exams.h"
#include "exams/test_page.h"
#include "controls/notebook.h"
#include "framework/core/dialogs.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"
#include "grid/datagrid/data_grid.h"
#include "saves/file_faults.h"
#include "shell/main_window.h"
#include "shell/select_classes.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace online_exams_road_test {

using approad::ServerRoad;
using shell::TheMainForm;

namespace {

using OnlineExamsRoad = ServerRoad;

// One handed-in exam as the server lists it: the line count, test, name, login, one field,
// the record number, hand-in date and time, then answer names and values.
std::vector<std::string> HandedIn(const std::string& id, const std::string& name, const std::string& login,
                                  const std::vector<std::pair<std::string, std::string>>& answers) {
    std::vector<std::string> lines = {"-------------", "5", "Planet Quiz", name, login, "1", name, id,
                                      "12-02-2026", "14:05:00"};
    for (const auto& [field, value] : answers) {
        lines.push_back(field);
        lines.push_back(" " + value);
    }
    return lines;
}

// Ann's matching answers and Bo's essay as the stand-in hands them in, Bo's record under the
// number given ("3x" makes a record that cannot be read).
std::vector<std::string> AnnAndBo(const std::string& boId = "32",
                                  const std::string& essay = "Venus has a thick carbon dioxide atmosphere.") {
    std::vector<std::string> lines =
        HandedIn("31", "Ann Lee", "S12I1001", {{"QNAME_QN1_1", "2"}, {"QNAME_QN1_2", "1"}});
    for (const std::string& line : HandedIn(boId, "Bo Chan", "S7I2002", {{"QNAME_QN2", essay}})) lines.push_back(line);
    return lines;
}

// The download as a retrieval stores it: each data line of the reply, then the empty last line.
std::string StoredDownload(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes + "\r\n";
}

// What the grading view's page draws now, in drawing order.
std::vector<exams::TDrawnText> PageTexts(exams::TEditTest& view) {
    std::vector<exams::TDrawnText> trace;
    view.Page().Trace = &trace;
    view.RedrawTest();
    view.Page().Trace = nullptr;
    return trace;
}

const exams::TDrawnText* Drawn(const std::vector<exams::TDrawnText>& trace, const std::string& text) {
    auto it = std::find_if(trace.begin(), trace.end(), [&](const exams::TDrawnText& t) { return t.Text == text; });
    return it == trace.end() ? nullptr : &*it;
}

}  // namespace

TEST_F(OnlineExamsRoad, GradedExamShowsTheStudentsWorkOnScreenAndOnPaper) {
    Seed("graded_exam");
    Registered();
    const std::string pdf = Folder.File("graded.pdf");
    // Ann's crossword: MOON right (in small letters), COMET misspelt, SUN left out; Mars is
    // right; the essay waits for the teacher.
    std::vector<std::string> download = {"-------------", "5", "Moon Quiz", "Ann Lee", "S12I1001", "1",
                                         "Ann Lee",       "41", "12-03-2026", "09:30:00"};
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"QNAME_QN1_1", "moon"},
             {"QNAME_QN1_2", "COMIT"},
             {"QNAME_QN2", "2"},
             {"QNAME_QN3", "Sunlight falls on the half facing the Sun."}}) {
        download.push_back(field);
        download.push_back(" " + value);
    }
    Server.SetModeReply("GETEXAMS", testsupport::ReplyData(download));
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        fw::Printer().SetFileName(pdf);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, 1);
        main.Click("BitBtn1");
        Advance(0);
        ASSERT_EQ(Items(TheMainForm->SelectGradedExamLB->Items()), (std::vector<std::string>{"Moon Quiz"}));
        Modals.Then([&](testsupport::FormDriver& g) {
            ASSERT_EQ(g.Form().ClassName(), "TEditTest");
            auto& view = static_cast<exams::TEditTest&>(g.Form());
            g.ChooseItem("FirstFieldLB", 1);
            view.FirstFieldLBChange(view.FirstFieldLB);
            // 2 of the crossword's 6 points (one word of three) and the multiple choice's 2.
            EXPECT_EQ(view.Label1->Caption(), "Score: 4 points");
            std::vector<exams::TDrawnText> page = PageTexts(view);
            // The score comes first, then the test's header with Ann's name in its field line.
            const auto score = std::find_if(page.begin(), page.end(), [](const exams::TDrawnText& t) {
                return t.Text.size() > 7 && t.Text.substr(t.Text.size() - 7) == "   4/13";
            });
            ASSERT_NE(score, page.end());
            const exams::TDrawnText* title = Drawn(page, "Moon Quiz");
            ASSERT_NE(title, nullptr);
            EXPECT_LT(score->Y, title->Y);
            const auto name = std::find_if(page.begin(), page.end(),
                                           [](const exams::TDrawnText& t) { return t.Text.rfind("_Ann Lee_", 0) == 0; });
            ASSERT_NE(name, page.end());
            EXPECT_EQ(name->Y, Drawn(page, "Name:")->Y);
            // Each question: the points earned over its points.
            for (const char* text : {"(2 pts)", "of (6 pts)", "of (2 pts)", "(0 pts)", "of (5 pts)"})
                EXPECT_NE(Drawn(page, text), nullptr) << text;
            // The crossword: the student's letters, "?" where SUN starts, and per clue the
            // response and the real answer.
            for (const char* text : {"  Response: MOON", "  Real Answer: MOON", "  Response: COMIT",
                                     "  Real Answer: COMET", "  Response: ?", "  Real Answer: SUN", "?", "I"})
                EXPECT_NE(Drawn(page, text), nullptr) << text;
            g.ProcessMessages();
            Screenshot(view, "graded-exam-student");

            // Clicks on the test's title select nothing: the grading view selects questions.
            for (int click = 0; click < 2; ++click) g.ClickAt(*view.PaintBox1, title->X + 4, title->Y + 3);
            const std::vector<exams::TDrawnText> clicked = PageTexts(view);
            ASSERT_NE(Drawn(clicked, "Moon Quiz"), nullptr);
            EXPECT_EQ(Drawn(clicked, "Moon Quiz")->Color, fw::clBlack);

            // Two clicks on the essay open its grading: 4 points and a comment.
            const exams::TDrawnText* essay = Drawn(page, "Explain why the Moon shows phases.");
            ASSERT_NE(essay, nullptr);
            view.ScrollBox1->VertScrollBar().SetPosition(std::max(0, essay->Y - 100));
            g.ProcessMessages();
            g.ClickAt(*view.PaintBox1, essay->X + 4, essay->Y + 3);
            Modals.Then([&](testsupport::FormDriver& e) {
                ASSERT_EQ(e.Form().ClassName(), "TEditExam");
                auto& dialog = static_cast<exams::TEditExam&>(e.Form());
                EXPECT_EQ(dialog.StudentAnswer->Text(), "Sunlight falls on the half facing the Sun.");
                for (int i = 0; i < 4; ++i) dialog.PointsSB->SetPosition(499);
                dialog.StudentMemo->SetText("Good: only the lit half we can see changes.");
                Dialogs.Answer(fw::IDYES);  // done grading this item? Yes
                e.Click("OKButton");
            });
            g.ClickAt(*view.PaintBox1, essay->X + 4, essay->Y + 3);
            ASSERT_EQ(Modals.FormsShown().back(), "TEditExam");
            page = PageTexts(view);
            const exams::TDrawnText* comments = Drawn(page, "#3 Graded Comments:");
            ASSERT_NE(comments, nullptr);
            EXPECT_TRUE(comments->Bold);
            const exams::TDrawnText* comment = Drawn(page, "Good: only the lit half we can see changes.");
            ASSERT_NE(comment, nullptr);
            EXPECT_LT(comments->Y, comment->Y);
            EXPECT_LT(comment->Y, Drawn(page, "Explain why the Moon shows phases.")->Y);
            EXPECT_NE(Drawn(page, "(4 pts)"), nullptr);
            EXPECT_EQ(Drawn(page, "Points earned: 4"), nullptr);
            g.ProcessMessages();
            Screenshot(view, "graded-exam-essay-graded");

            // The hard copy of Ann's exam.
            Modals.Then([&](testsupport::FormDriver& f) {
                ASSERT_EQ(f.Form().ClassName(), "TSelectClasses");
                EXPECT_EQ(f.Form().Caption(), "Select Exams");
                f.Click("OkButton");
            });
            fw::TPrintDialogRequest print;
            print.Copies = 1;
            Dialogs.AnswerPrint(print);
            g.Click("PrintOutHardCopiesButton");
            g.Click("ImportOKButton");
        });
        main.ChooseItem("SelectGradedExamLB", 0);
        main.Click("BitBtn4");
        Advance(0);
        ASSERT_TRUE(testsupport::FileExists(pdf));
        if (!PdfToolsPresent()) {
            CloseMainWindow();
            return;
        }
        const std::string text = testsupport::CommandOutput("pdftotext -layout '" + pdf + "' -");
        for (const char* part : {"Name:", "Ann Lee", "(2 pts)", "of (6 pts)", "(4 pts)", "of (5 pts)",
                                 "#3 Graded Comments:", "Good: only the lit half we can see changes.", "Response: COMIT",
                                 "Real Answer: COMET", "Response: ?", "Real Answer: SUN"})
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        testsupport::CommandOutput("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + testsupport::SnapshotFolder() +
                                   "/app/graded-exam-paper'");
        CloseMainWindow();
    });
}

TEST_F(OnlineExamsRoad, PostRetrieveGradeAndPostGrades) {
    Seed("online_exams");
    Registered();
    const std::string testFile = Folder.File("TEST/PLANETS.TST");
    Server.SetModeReply("GETEXAMS", testsupport::ReplyData(AnnAndBo()));
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);

        // ---- post the test to both classes ----
        main.ChooseItem("SelectExamLB", 0);
        Dialogs.Answer(fw::IDNO);  // randomise the matching answers first? No
        Modals.Then([&](testsupport::FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TSelectClasses");
            auto& dialog = static_cast<shell::TSelectClasses&>(f.Form());
            EXPECT_EQ(dialog.Label1->Caption(), "Select Classes to have access to Exam");
            ASSERT_EQ(Items(dialog.ListLB->Items()), (std::vector<std::string>{"Math", "Bio"}));
            dialog.ListLB->SetChecked(0, true);
            dialog.ListLB->SetChecked(1, true);
            f.Click("OkButton");
        });
        Dialogs.AnswerOk();        // "Exam has been posted."
        Dialogs.Answer(fw::IDNO);  // send the exam to another teacher? No
        main.Click("PostExam");
        Advance(0);
        const auto posts = RequestsOf("POSTEXAM");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_NE(posts[0].Body.find("&CLASSES=%08Math%0812%08Bio%087&"), std::string::npos) << posts[0].Body;
        EXPECT_EQ(posts[0].Field("CLASSES"), "\x08Math\x08" "12\x08" "Bio\x08" "7");
        const std::string tail = "&NUMGIFS=0";
        EXPECT_EQ(posts[0].Body.substr(posts[0].Body.size() - tail.size() - 2), tail + "\r\n");
        EXPECT_FALSE(posts[0].HasField("SHARECB"));
        EXPECT_NE(posts[0].Field("TESTDATA").find("Match each planet with its description."), std::string::npos);
        // The server took it: the test is marked posted on disk.
        EXPECT_EQ(IniValues(testFile, {"Main/PTOI"}), "1");

        // ---- fetch the handed-in exams ----
        ClickTab(main, 1);
        main.Click("BitBtn1");
        Advance(0);
        const auto fetches = RequestsOf("GETEXAMS");
        ASSERT_EQ(fetches.size(), 1u);
        EXPECT_EQ(fetches[0].Body.rfind("FORMMODE=GETEXAMS&LASTTESTID=-1&VER=", 0), 0u) << fetches[0].Body;
        EXPECT_EQ(Messages().back(), "Done Retrieving Exams.");
        ASSERT_EQ(Items(TheMainForm->SelectGradedExamLB->Items()), (std::vector<std::string>{"Planet Quiz"}));
        Screenshot(*TheMainForm, "online-graded-exams-page");

        // ---- grade ----
        main.ChooseItem("SelectGradedExamLB", 0);
        Modals.Then([&](testsupport::FormDriver& g) {
            ASSERT_EQ(g.Form().ClassName(), "TEditTest");
            auto& view = static_cast<exams::TEditTest&>(g.Form());
            EXPECT_EQ(view.Caption(), "Grade Exam - Planet Quiz");
            EXPECT_EQ(Items(view.FirstFieldLB->Items()),
                      (std::vector<std::string>{"grade summary", "Ann Lee", "Bo Chan"}));
            EXPECT_EQ(view.DeleteExam->Caption(), "Delete Entire EXAM");
            // The summary counts each matching item's answers out of the two exams: Ann alone
            // answered, Mars with 2 and Jupiter with 1.
            std::vector<std::string> counts;
            for (const exams::TDrawnText& t : PageTexts(view))
                if (t.Text.find(" answered ") != std::string::npos || t.Text == "A. Mars:" || t.Text == "B. Jupiter:")
                    counts.push_back(t.Text);
            EXPECT_EQ(counts, (std::vector<std::string>{"A. Mars:", " 0 students ( 0 %) answered 1. The largest planet",
                                                        " 1 students ( 50 %) answered 2. The red planet", "B. Jupiter:",
                                                        " 1 students ( 50 %) answered 1. The largest planet",
                                                        " 0 students ( 0 %) answered 2. The red planet"}));
            g.ProcessMessages();
            Screenshot(view, "online-grading-summary");
            // Ann's matching answers are both right.
            g.ChooseItem("FirstFieldLB", 1);
            view.FirstFieldLBChange(view.FirstFieldLB);
            EXPECT_EQ(view.Label1->Caption(), "Score: 4 points");
            EXPECT_EQ(view.DeleteExam->Caption(), "Delete This EXAM");
            g.ProcessMessages();
            Screenshot(view, "online-grading-ann");

            // "Post Grades" finds Bo's essay ungraded: go back and grade it from the list.
            Dialogs.Answer(fw::IDYES);
            g.Click("PostGrades");
            ASSERT_NE(exams::QuestionsNotGraded, nullptr);
            ASSERT_TRUE(exams::QuestionsNotGraded->Visible());
            EXPECT_EQ(exams::QuestionsNotGraded->FormStyle(), fw::TFormStyle::fsStayOnTop);
            EXPECT_EQ(Items(exams::QuestionsNotGraded->NotGradedLB->Items()),
                      (std::vector<std::string>{"Bo Chan Question # 2"}));
            Modals.Then([&](testsupport::FormDriver& e) {
                ASSERT_EQ(e.Form().ClassName(), "TEditExam");
                auto& dialog = static_cast<exams::TEditExam&>(e.Form());
                EXPECT_EQ(dialog.StudentAnswer->Text(), "Venus has a thick carbon dioxide atmosphere.");
                EXPECT_EQ(dialog.Label5->Caption(), "out of 5 points");
                EXPECT_EQ(dialog.Points->Text(), "0");
                // Four clicks on the upper arrow.
                for (int i = 0; i < 4; ++i) dialog.PointsSB->SetPosition(499);
                EXPECT_EQ(dialog.Points->Text(), "4");
                dialog.StudentMemo->SetText("Good point about the greenhouse effect.");
                Screenshot(dialog, "online-grade-essay");
                Dialogs.Answer(fw::IDYES);  // done grading this item? Yes
                e.Click("OKButton");
            });
            exams::QuestionsNotGraded->NotGradedLB->SetItemIndex(0);
            exams::QuestionsNotGraded->NotGradedLBClick(nullptr);
            EXPECT_EQ(view.FirstFieldLB->ItemIndex(), 2);
            EXPECT_EQ(view.Label1->Caption(), "Score: 4 points");
            exams::QuestionsNotGraded->Close();
            g.ProcessMessages();
            Screenshot(view, "online-grading-bo");

            // ---- post the grades: to the gradebooks and to the students ----
            Modals.Then([&](testsupport::FormDriver& p) {
                ASSERT_EQ(p.Form().ClassName(), "TPostExams");
                auto& dialog = static_cast<exams::TPostExams&>(p.Form());
                EXPECT_TRUE(dialog.PostGBook->Checked());
                EXPECT_TRUE(dialog.EmailStudents->Checked());
                EXPECT_FALSE(dialog.VerifyNameOnly->Checked());
                Screenshot(dialog, "online-post-exams");
                Modals.Then([&](testsupport::FormDriver& r) {
                    ASSERT_EQ(r.Form().ClassName(), "TPostExamsResults");
                    auto& results = static_cast<exams::TPostExamsResults&>(r.Form());
                    ASSERT_EQ(results.Rows.size(), 2u);
                    EXPECT_EQ(results.Rows[0].Name, "Ann Lee");
                    EXPECT_EQ(results.Rows[1].Name, "Bo Chan");
                    for (const auto& row : results.Rows) {
                        EXPECT_TRUE(row.Gradebook) << row.Name;
                        EXPECT_TRUE(row.Www) << row.Name;
                    }
                    EXPECT_EQ(results.gdGrid1->Rows(), 2);
                    r.ProcessMessages();
                    Screenshot(results, "online-post-results");
                    r.Click("OKButton");
                });
                p.Click("OKButton");
            });
            g.Click("PostGrades");
            g.Click("ImportOKButton");
        });
        main.Click("BitBtn4");
        Advance(0);
        ASSERT_EQ(Modals.FormsShown(), (std::vector<std::string>{"TSelectClasses", "TEditTest", "TEditExam",
                                                                 "TPostExams", "TPostExamsResults"}));

        // The scores are in the class files, under an assignment named like the test.
        EXPECT_EQ(IniValues(Folder.File("GBOOKS/MATH.CSF"), {"ClassH/NE1", "STUD1/ES1"}), "Planet Quiz,4");
        EXPECT_EQ(IniValues(Folder.File("GBOOKS/BIO.CSF"), {"ClassH/NE1", "STUD1/ES1"}), "Planet Quiz,4");
        // Results and messages went out together.
        const auto sends = RequestsOf("SENDEMAILS");
        ASSERT_EQ(sends.size(), 1u);
        EXPECT_TRUE(sends[0].HasField("POSTRESULTS"));
        EXPECT_NE(sends[0].Field("SENDEMAILS").find("ann@school.example"), std::string::npos);
        EXPECT_NE(sends[0].Field("SENDEMAILS").find("bo@school.example"), std::string::npos);
        EXPECT_NE(sends[0].Field("POSTRESULTS").find("Planet Quiz"), std::string::npos);
        // Only after the server took the send are the records marked posted and mailed.
        data::TestData stored;
        ASSERT_TRUE(stored.ReadResultsFile(data::ExamsFilePath()));
        ASSERT_EQ(stored.ExamCount(), 2);
        for (int k = 1; k <= 2; ++k) {
            EXPECT_TRUE(stored.ExamAt(k)->ResultsPosted) << k;
            EXPECT_TRUE(stored.ExamAt(k)->EmailSent) << k;
        }
        EXPECT_EQ(stored.ExamAt(2)->AnswerComments.front(), "Good point about the greenhouse effect.");
        CloseMainWindow();
    });
}
// In the test editor the teacher deletes a question and posts the test through the menu's
// "Post Current Exam to WWW": asked first whether to save the change, Cancel posts nothing;
// Yes saves the test without the question, then posts it.
TEST_F(OnlineExamsRoad, AnExamWhoseFileCannotBeReadIsNotPosted) {
    Seed("online_exams");
    Registered();
    // A listed exam whose file cannot be opened for reading (here: a socket stands in its place).
    const std::string locked = Folder.File("TEST/LOCKED.TST");
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(locked.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, locked.c_str(), locked.size());
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    Run([&] {
        FinishStartup();
        data::AddIndexEntry(data::TestIndex, locked, "Locked Quiz", "");
        testsupport::FormDriver main = Drive(*TheMainForm);
        TheMainForm->UiNotebook1PageChanged();
        ASSERT_EQ(Items(TheMainForm->SelectExamLB->Items()), (std::vector<std::string>{"Planet Quiz", "Locked Quiz"}));
        main.ChooseItem("SelectExamLB", 1);
        const std::string openTest = data::CurrentTestFile;
        Dialogs.AnswerOk();
        main.Click("PostExam");
        Advance(0);
        // The teacher is told, and no other test goes to the server in its place.
        EXPECT_EQ(Dialogs.Last().Text.rfind("Could not read the test file " + locked, 0), 0u) << Dialogs.Last().Text;
        EXPECT_TRUE(Modals.FormsShown().empty());
        EXPECT_TRUE(RequestsOf("POSTEXAM").empty());
        EXPECT_EQ(data::CurrentTestFile, openTest);
        CloseMainWindow();
    });
    ::close(socketFd);
}

TEST_F(OnlineExamsRoad, PostingFromTheEditorsMenuAsksToSaveTheChangeFirst) {
    Seed("online_exams");
    Registered();
    const std::string testFile = Folder.File("TEST/PLANETS.TST");
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(main, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        testsupport::FormDriver e = Drive(editor);
        const std::vector<exams::TDrawnText> page = PageTexts(editor);
        const exams::TDrawnText* essay = Drawn(page, "Explain why Venus is hotter than Mercury.");
        ASSERT_NE(essay, nullptr);
        e.ClickAt(*editor.PaintBox1, essay->X + 4, essay->Y + 3);
        e.Focus("TestOptions");
        e.PressKey(fw::VK_DELETE);
        ASSERT_EQ(data::TotalQuestionCount(), 1);

        Dialogs.Cancel();  // save the changes? Cancel
        editor.PostExamtoWWW1->Click();
        Advance(0);
        EXPECT_EQ(Dialogs.Last().Text, "Do you want to save the changes you made to Planet Quiz?");
        EXPECT_TRUE(RequestsOf("POSTEXAM").empty());
        EXPECT_EQ(IniValues(testFile, {"Section1/NQ"}), "2");

        Dialogs.Answer(fw::IDYES);  // save the changes? Yes
        Dialogs.Answer(fw::IDNO);   // randomise the matching answers first? No
        Modals.Then([&](testsupport::FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TSelectClasses");
            static_cast<shell::TSelectClasses&>(f.Form()).ListLB->SetChecked(0, true);
            f.Click("OkButton");
        });
        editor.PostExamtoWWW1->Click();
        Advance(0);
        EXPECT_EQ(IniValues(testFile, {"Section1/NQ", "Main/PTOI"}), "1,1");
        const auto posts = RequestsOf("POSTEXAM");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].Field("TESTDATA").find("Explain why Venus"), std::string::npos);
        Screenshot(editor, "posted-from-the-menu");
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}

// Posting the grades while Bio's class file cannot be written (the disk full under it): the
// teacher is told, Bo's result stays unposted in the results window and in EXAMS.DFF though
// the server took the results, and posting again, with the disk free, reaches him.
TEST_F(OnlineExamsRoad, PostingThatCouldNotWriteAClassLeavesItsResultsUnposted) {
    Seed("online_exams");
    Registered();
    const std::string bio = Folder.File("GBOOKS/BIO.CSF");
    std::vector<std::string> download = HandedIn("31", "Ann Lee", "S12I1001", {{"QNAME_QN1_1", "2"}, {"QNAME_QN1_2", "1"}});
    for (const std::string& line : HandedIn("32", "Bo Chan", "S7I2002", {{"QNAME_QN1_1", "2"}, {"QNAME_QN1_2", "2"}}))
        download.push_back(line);
    Server.SetModeReply("GETEXAMS", testsupport::ReplyData(download));
    // Each record's stored "posted to the gradebook" flag, in file order.
    auto postedFlags = [] {
        data::TestData stored;
        stored.ReadResultsFile(data::ExamsFilePath());
        std::vector<bool> flags;
        for (const data::examresulttype* e = stored.Exams.get(); e; e = e->Next.get()) flags.push_back(e->ResultsPosted);
        return flags;
    };
    // Posts the grades through the posting dialog; the results window's "Posted to GradeBook"
    // column as it showed.
    auto postGrades = [&](testsupport::FormDriver& g, const std::string& picture) {
        std::vector<bool> ticked;
        Modals.Then([&](testsupport::FormDriver& p) {
            ASSERT_EQ(p.Form().ClassName(), "TPostExams");
            Modals.Then([&](testsupport::FormDriver& r) {
                ASSERT_EQ(r.Form().ClassName(), "TPostExamsResults");
                auto& results = static_cast<exams::TPostExamsResults&>(r.Form());
                for (const auto& row : results.Rows) ticked.push_back(row.Gradebook);
                r.ProcessMessages();
                Screenshot(results, picture);
                r.Click("OKButton");
            });
            p.Click("OKButton");
        });
        g.Click("PostGrades");
        return ticked;
    };
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, 1);
        main.Click("BitBtn1");
        Advance(0);
        ASSERT_EQ(Items(TheMainForm->SelectGradedExamLB->Items()), (std::vector<std::string>{"Planet Quiz"}));
        main.ChooseItem("SelectGradedExamLB", 0);
        Modals.Then([&](testsupport::FormDriver& g) {
            ASSERT_EQ(g.Form().ClassName(), "TEditTest");
            const std::string bioBefore = testsupport::ReadFile(bio);
            saves::WatchFolder(Folder.File("GBOOKS/.BIO.CSF"));
            saves::Arm(saves::FaultPlan{saves::FaultKind::FailAtByte, 0});
            EXPECT_EQ(postGrades(g, "online-post-results-class-not-saved"), (std::vector<bool>{true, false}));
            EXPECT_TRUE(saves::FaultStruck());
            saves::Disarm();
            saves::WatchFolder("");
            const std::vector<std::string> told = Messages();
            EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const std::string& m) {
                return m.rfind("Could not save the class file " + bio, 0) == 0;
            }));
            EXPECT_EQ(IniValues(Folder.File("GBOOKS/MATH.CSF"), {"ClassH/NE1", "STUD1/ES1"}), "Planet Quiz,4");
            EXPECT_EQ(testsupport::ReadFile(bio), bioBefore);
            ASSERT_EQ(RequestsOf("SENDEMAILS").size(), 1u);
            EXPECT_EQ(postedFlags(), (std::vector<bool>{true, false}));

            // Again, the disk free: Ann's score stands (keep it), Bo's reaches Bio.
            Dialogs.Answer(fw::IDNO);
            EXPECT_EQ(postGrades(g, "online-post-results-posted-again"), (std::vector<bool>{true, true}));
            EXPECT_EQ(IniValues(bio, {"ClassH/NE1", "STUD1/ES1"}), "Planet Quiz,2");
            EXPECT_EQ(postedFlags(), (std::vector<bool>{true, true}));
            g.Click("ImportOKButton");
        });
        main.Click("BitBtn4");
        Advance(0);
        ASSERT_EQ(Modals.FormsShown(), (std::vector<std::string>{"TEditTest", "TPostExams", "TPostExamsResults",
                                                                 "TPostExams", "TPostExamsResults"}));
        CloseMainWindow();
    });
}

// A download with one record that cannot be read merges nothing and is kept aside byte for
// byte under a name of its own, said in the one message; the last retrieved mark stays. The
// server's next reply, good again, merges at once from an empty download.
TEST_F(OnlineExamsRoad, AnUnreadableDownloadIsKeptAsideAndTheNextRetrievalMergesAtOnce) {
    Seed("online_exams");
    Registered();
    const std::string download = Folder.File("TempAns.ANS");
    const std::string kept = download + ".DAMAGED";
    Server.SetModeReply("GETEXAMS", testsupport::ReplyData(AnnAndBo("3x")));
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, 1);
        main.Click("BitBtn1");
        Advance(0);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"The handed-in exams in " + download +
                                                        " could not be read; nothing was merged. They were kept as " +
                                                        kept + ". Please retrieve them again."}));
        EXPECT_FALSE(testsupport::FileExists(download));
        EXPECT_EQ(testsupport::ReadFile(kept), StoredDownload(AnnAndBo("3x")));
        EXPECT_FALSE(testsupport::FileExists(data::ExamsFilePath()));
        EXPECT_EQ(data::GlobalSetup.LEL, "-1");
        EXPECT_EQ(TheMainForm->SelectGradedExamLB->Items().Count(), 0);
        Screenshot(*TheMainForm, "unreadable-download-kept-aside");

        Dialogs.ClearRecords();
        Server.SetModeReply("GETEXAMS", testsupport::ReplyData(AnnAndBo()));
        main.Click("BitBtn1");
        Advance(0);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Done Retrieving Exams."}));
        ASSERT_EQ(Items(TheMainForm->SelectGradedExamLB->Items()), (std::vector<std::string>{"Planet Quiz"}));
        data::TestData stored;
        ASSERT_TRUE(stored.ReadResultsFile(data::ExamsFilePath()));
        ASSERT_EQ(stored.ExamCount(), 2);
        EXPECT_EQ(stored.ExamAt(1)->EnteredName, "Ann Lee");
        EXPECT_EQ(stored.ExamAt(2)->EnteredName, "Bo Chan");
        EXPECT_EQ(data::GlobalSetup.LEL, "32");
        EXPECT_EQ(IniValues(Folder.File("TSETUP.TST"), {"GLOBALSETUP/LEL"}), "32");
        EXPECT_FALSE(testsupport::FileExists(download));
        EXPECT_EQ(testsupport::ReadFile(kept), StoredDownload(AnnAndBo("3x")));
        Screenshot(*TheMainForm, "next-retrieval-merged");
        CloseMainWindow();
    });
}

// An unreadable download an earlier run left waiting (the teacher answers the server's "new
// exams" question at start-up): the server's good reply does not join its unreadable record.
// The waiting download is kept aside and said so, and the new exams merge on this first
// retrieval, with "Done Retrieving Exams." said only then.
TEST_F(OnlineExamsRoad, AnUnreadableDownloadLeftWaitingDoesNotHoldBackTheNextRetrieval) {
    Seed("online_exams");
    Registered();
    const std::string download = Folder.File("TempAns.ANS");
    const std::string waiting = StoredDownload(AnnAndBo("3x"));
    testsupport::WriteFile(download, waiting);
    Server.SetModeReply("STARTUP", testsupport::ReplyCommand("GEX", ""));
    Server.SetModeReply("GETEXAMS", testsupport::ReplyData(AnnAndBo()));
    Run([&] {
        Dialogs.SetAutoOk(true);
        Dialogs.Answer(fw::IDYES);  // receive new exams posted by students? Yes
        FinishStartup();
        EXPECT_EQ(Dialogs.Records().at(0).Text, "Would you like to receive new exams posted by students?");
        EXPECT_EQ(Messages(), (std::vector<std::string>{"The handed-in exams in " + download +
                                                        " could not be read; nothing was merged. They were kept as " +
                                                        download + ".DAMAGED. Please retrieve them again.",
                                                        "Done Retrieving Exams."}));
        EXPECT_EQ(testsupport::ReadFile(download + ".DAMAGED"), waiting);
        EXPECT_FALSE(testsupport::FileExists(download));
        data::TestData stored;
        ASSERT_TRUE(stored.ReadResultsFile(data::ExamsFilePath()));
        ASSERT_EQ(stored.ExamCount(), 2);
        EXPECT_EQ(stored.ExamAt(2)->EnteredName, "Bo Chan");
        EXPECT_EQ(data::GlobalSetup.LEL, "32");
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, 1);
        ASSERT_EQ(Items(TheMainForm->SelectGradedExamLB->Items()), (std::vector<std::string>{"Planet Quiz"}));
        Screenshot(*TheMainForm, "waiting-download-kept-aside");
        CloseMainWindow();
    });
}

// A student's answer holding a pasted manual line break (a vertical tab) is data like any
// other: the reply is taken and both students merge, the answer kept byte for byte. A reply
// that is plainly not the server's (a web page without any of its marks) is still refused.
TEST_F(OnlineExamsRoad, AnAnswerWithAControlByteIsRetrievedWithEveryOther) {
    Seed("online_exams");
    Registered();
    Server.SetModeReply("GETEXAMS", testsupport::ReplyData(AnnAndBo("32", "Venus is hot.\x0bIts air holds the heat.")));
    Run([&] {
        FinishStartup();
        Dialogs.SetAutoOk(true);
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, 1);
        Server.QueueReply("<html><body>Service unavailable</body></html>");
        main.Click("BitBtn1");
        Advance(0);
        EXPECT_EQ(Messages(), (std::vector<std::string>{data::kUnreadableReplyText}));
        EXPECT_FALSE(testsupport::FileExists(data::TempAnswersPath()));
        EXPECT_FALSE(testsupport::FileExists(data::ExamsFilePath()));

        Dialogs.ClearRecords();
        main.Click("BitBtn1");
        Advance(0);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Done Retrieving Exams."}));
        ASSERT_EQ(Items(TheMainForm->SelectGradedExamLB->Items()), (std::vector<std::string>{"Planet Quiz"}));
        data::TestData stored;
        ASSERT_TRUE(stored.ReadResultsFile(data::ExamsFilePath()));
        ASSERT_EQ(stored.ExamCount(), 2);
        EXPECT_EQ(stored.ExamAt(2)->AnswerTexts.at(0), "Venus is hot.\x0bIts air holds the heat.");
        EXPECT_EQ(data::GlobalSetup.LEL, "32");
        Screenshot(*TheMainForm, "answer-with-control-byte-retrieved");
        CloseMainWindow();
    });
}

// The server's "new exams" command: answered Yes, the exams are retrieved and the main window,
// showing, turns to its Graded Exams page with them listed. It comes with the start-up reply,
// and later with the reply to another request while the teacher is on the Class/Gradebook page.
// The class update command turns the main window to its Class/Gradebook page alike.
TEST_F(OnlineExamsRoad, ServerCommandsTurnTheMainWindowToTheirPage) {
    Seed("online_exams");
    Registered();
    Server.SetModeReply("STARTUP", testsupport::ReplyCommand("GEX", ""));
    Server.SetModeReply("GETEXAMS", testsupport::ReplyData(AnnAndBo()));
    Run([&] {
        Dialogs.SetAutoOk(true);
        Dialogs.Answer(fw::IDYES);  // receive new exams posted by students? Yes
        ASSERT_TRUE(TheMainForm->Visible());
        ASSERT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageExams);
        FinishStartup();
        EXPECT_EQ(Dialogs.Records().at(0).Text, "Would you like to receive new exams posted by students?");
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Done Retrieving Exams."}));
        EXPECT_EQ(RequestsOf("GETEXAMS").size(), 1u);
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageGradedExams);
        EXPECT_TRUE(TheMainForm->SelectGradedExamLB->Showing());
        EXPECT_EQ(Items(TheMainForm->SelectGradedExamLB->Items()), (std::vector<std::string>{"Planet Quiz"}));
        Screenshot(*TheMainForm, "new-exams-at-startup");

        // Later: the reply to "Check for new students who enrolled" brings the command.
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageGradebook);
        ASSERT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageGradebook);
        Dialogs.ClearRecords();
        Dialogs.Answer(fw::IDYES);
        Server.SetModeReply("GETENR", testsupport::ReplyCommand("GEX", "") + testsupport::ReplyData({}) +
                                          testsupport::ReplyData({"20261214000100"}));
        main.Click("Button2");
        Advance(0);
        EXPECT_EQ(Dialogs.Records().at(0).Text, "Would you like to receive new exams posted by students?");
        EXPECT_EQ(RequestsOf("GETEXAMS").size(), 2u);
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageGradedExams);
        EXPECT_TRUE(TheMainForm->SelectGradedExamLB->Showing());
        Screenshot(*TheMainForm, "new-exams-later");

        // The class update command, in the reply to the next retrieval, turns it to the
        // Class/Gradebook page the same way, here after Yes to its first question and No to
        // overwriting (no class has that number).
        ClickTab(main, shell::kPageGradedExams);
        Dialogs.ClearRecords();
        Dialogs.Answer(fw::IDYES);
        Dialogs.Answer(fw::IDNO);
        Server.SetModeReply("GETEXAMS", testsupport::ReplyCommand("EDCLASS", "999") + testsupport::ReplyData({}));
        main.Click("BitBtn1");
        Advance(0);
        EXPECT_EQ(Dialogs.Records().at(0).Text,
                  "Would you like to update your gradebook based on the changes you made on-line?");
        EXPECT_EQ(RequestsOf("EDCLASS").size(), 1u);
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageGradebook);
        EXPECT_TRUE(TheMainForm->SelectGBookLB->Showing());
        Screenshot(*TheMainForm, "class-update-later");
        CloseMainWindow();
    });
}

}  // namespace online_exams_road_test
