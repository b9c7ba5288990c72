// Texts a teacher types in the rich-text editors travel through the program's other windows:
// a section text and questions typed in the question editor (empty, plain, with a bold word,
// on several lines, long enough to wrap) are kept in the test file, drawn on the test page,
// printed and posted; a note typed in the note editor is kept in the class file and comes back
// on the student page and in the note editor when the class opens again. What is kept is RTF
// for a text and nothing for an empty one; no RTF code reaches a printed or posted page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_road.h"
#include "app/exam_road_helpers.h"
#include "app/road_helpers.h"
#include "app/server_road.h"
#include "data/program_paths.h"
#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/edit_section.h"
#include "exams/edit_test.h"
#include "controls/notebook.h"
#include "gradebook/memos.h"
#include "gradebook/student_editor.h"
#include "gradebook/student_page_notes.h"
#include "framework/core/dialogs.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "shell/main_window.h"
#include "shell/select_classes.h"
#include "support/commands.h"
#include "support/temp_folder.h"

namespace typed_texts_road_test {

using approad::BoldLetters;
using approad::ServerRoad;
using shell::TheMainForm;

namespace {

// The teacher selects the first five letters of the text and clicks Bold on the editor's toolbar,
// then goes back to the end of the text.
void BoldFirstWord(testsupport::FormDriver& d, richtext::TRtToolBar& bar) {
    d.PressKey(fw::VK_HOME, {fw::ssCtrl});
    for (int i = 0; i < 5; ++i) d.PressKey(fw::VK_RIGHT, {fw::ssShift});
    richtext::TRtSpeedButton* bold = bar.FindIconButton(0, richtext::rtgStyle, 2);
    ASSERT_NE(bold, nullptr);
    d.Click(*bold);
    d.PressKey(fw::VK_END, {fw::ssCtrl});
}

// A question as typed: its words (with "\r" between lines) and whether its first five letters are made bold.
struct TTypedQuestion {
    const char* typed;
    bool boldFirstWord;
};

const TTypedQuestion kQuestions[] = {
    {"", false},
    {"Name the largest planet.", false},
    {"Which planet is the reddest", true},
    {"First line of the question\rSecond line of the question\rThird line", false},
    {"Light from the Sun takes about eight minutes to reach the Earth; how long does it take to reach "
     "Jupiter, and how far away from the Sun is Jupiter at that time of the year?", true},
};

// The question of the test whose kept text holds `words`; nil when none does.
const data::questiontype* QuestionHolding(const std::string& words) {
    for (int s = 1; s <= data::SectionCount(); ++s)
        for (int q = 1; data::QuestionAt(s, q); ++q)
            if (data::QuestionAt(s, q)->QS.find(words) != std::string::npos) return data::QuestionAt(s, q);
    return nullptr;
}

// The words of the editor's text, its lines joined by "\n".
std::string PlainText(richtext::TRtCustomRichText& editor) {
    std::string text;
    for (richtext::TParagraph* p = editor.Engine().Paragraphs; p; p = p->Next) {
        if (p != editor.Engine().Paragraphs) text += '\n';
        for (richtext::TLine* l = p->FirstLine; l; l = l->Next) text.append(l->Chars, static_cast<size_t>(l->Len));
    }
    return text;
}

const char* const kNoteText = "Works well with the class\nSecond line of the note";

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

using TypedTextsRoad = ServerRoad;

TEST_F(TypedTextsRoad, TypedQuestionsAndANoteAreKeptAsRtfAndPrintAndPostAsText) {
    Seed("online_exams");
    Registered();
    const std::string pdf = Folder.File("typed.pdf");
    Run([&] {
        FinishStartup();
        fw::Printer().SetFileName(pdf);
        testsupport::FormDriver d = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(d, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        testsupport::FormDriver e = Drive(editor);
        const std::string file = data::CurrentTestFile;

        Modals.Then([&](testsupport::FormDriver& s) {
            auto& section = static_cast<exams::TEditSection&>(s.Form());
            s.Focus(*section.SectionGUI);
            s.TypeKeys("Answer each question about the solar\rin full sentences");
            BoldFirstWord(s, *section.RtToolBar1);
            s.Click("OkButton");
        });
        e.Click("AddSection");
        const int sectionCount = data::SectionCount();
        for (const TTypedQuestion& typed : kQuestions) {
            Modals.Then([&](testsupport::FormDriver& q) {
                auto& question = static_cast<exams::TEditQuestion&>(q.Form());
                approad::ChooseText(q, "QuestionTypeCB", "Essay");
                q.Focus(*question.QuestionEditor);
                q.TypeKeys(typed.typed);
                if (typed.boldFirstWord) BoldFirstWord(q, *question.RtToolBar1);
                q.Click("OkButton");
            });
            e.Click("AddQuestion");
            Advance(0);
        }
        editor.RedrawTest();
        Screenshot(editor, "typed-test-page");
        const std::vector<exams::TDrawnText> trace = approad::PageTexts(editor);
        e.Click("ImportOKButton");
        Advance(0);
        ASSERT_FALSE(editor.Visible());

        // The kept texts: RTF for every typed text, with its bold word; the file is kept beside the
        // screenshots, as are the printed and posted texts, for a person to compare.
        const std::string kept = testsupport::ReadFile(file);
        testsupport::WriteFile(testsupport::SnapshotFolder() + "app/typed-test.tst", kept);
        d.ChooseItem("SelectExamLB", 0);
        d.Click("BitBtn2");
        ASSERT_TRUE(editor.Visible());
        ASSERT_EQ(data::SectionCount(), sectionCount);
        for (const TTypedQuestion& typed : kQuestions) {
            if (!*typed.typed) continue;
            // The first line's words after the first one stand together in the kept text.
            const std::string typedText = typed.typed;
            const std::string first = typedText.substr(6, typedText.find('\r') - 6);
            const data::questiontype* q = QuestionHolding(first);
            ASSERT_NE(q, nullptr) << typed.typed;
            EXPECT_EQ(q->QS.compare(0, 6, "{\\rtf1"), 0) << q->QS;
            EXPECT_EQ(q->QS.find("\\b " + typedText.substr(0, 5)) != std::string::npos, typed.boldFirstWord) << q->QS;
        }
        // The question left empty is kept empty: no RTF of an empty text.
        ASSERT_NE(data::QuestionAt(sectionCount, 1), nullptr);
        EXPECT_EQ(data::QuestionAt(sectionCount, 1)->QS, "");
        editor.RedrawTest();
        Screenshot(editor, "typed-test-page-reopened");
        EXPECT_EQ(approad::PageTexts(editor).size(), trace.size());

        // Printed: one copy, no versions, the matching answers left as they are.
        Dialogs.AnswerPrinterSetup({});
        Modals.Then([&](testsupport::FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TPrintOptions");
            f.Click("OkButton");
        });
        Dialogs.Answer(fw::IDNO);  // randomize the matching answers first? No
        fw::TPrintDialogRequest print;
        print.Copies = 1;
        Dialogs.AnswerPrint(print);
        Dialogs.Answer(fw::IDNO);  // add this exam to the gradebooks? No
        e.Click("PrintItOut");
        Advance(0);
        ASSERT_TRUE(testsupport::FileExists(pdf));
        if (PdfToolsPresent()) {
            const std::string text = PdfText(pdf);
            testsupport::WriteFile(testsupport::SnapshotFolder() + "app/typed-test.txt", text);
            testsupport::CommandOutput("pdftoppm -r 60 -png " + Quoted(pdf) + " " +
                                       Quoted(testsupport::SnapshotFolder() + "app/typed-test-printed"));
            for (const char* words : {"Answer each question about the solar", "in full sentences", "Name the largest planet.",
                                      "Which planet is the reddest", "First line of the question",
                                      "Second line of the question", "Third line", "takes about eight minutes"})
                EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
            EXPECT_EQ(text.find("\\rtf"), std::string::npos) << text;
            EXPECT_EQ(text.find("fonttbl"), std::string::npos) << text;
        }

        // Posted: the exam's data carries the words, never an RTF code.
        Dialogs.Answer(fw::IDNO);  // randomize the matching answers first? No
        Modals.Then([&](testsupport::FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TSelectClasses");
            static_cast<shell::TSelectClasses&>(f.Form()).ListLB->SetChecked(0, true);
            f.Click("OkButton");
        });
        Dialogs.AnswerOk();        // "Exam has been posted."
        editor.PostExamtoWWW1->Click();
        Advance(0);
        const auto posts = RequestsOf("POSTEXAM");
        ASSERT_EQ(posts.size(), 1u);
        const std::string posted = posts[0].Field("TESTDATA");
        testsupport::WriteFile(testsupport::SnapshotFolder() + "app/typed-test-posted.txt", posted);
        for (const char* words : {"each question about the solar", "in full sentences", "Name the largest planet.",
                                  "planet is the reddest", "First line of the question", "Second line of the question",
                                  "Third line", "takes about eight minutes"})
            EXPECT_NE(posted.find(words), std::string::npos) << words << "\n" << posted;
        EXPECT_EQ(posted.find("\\rtf"), std::string::npos) << posted;
        EXPECT_EQ(posted.find("fonttbl"), std::string::npos) << posted;
        e.Click("ImportOKButton");
        Advance(0);

        // ---- a note ----
        for (int round = 0; round < 2; ++round) {
            gradebook::TStudentEditor* opened = OpenFirstClass(d);
            ASSERT_NE(opened, nullptr);
            gradebook::TStudentEditor& book = *opened;
            CloseClassPlanner(book);
            testsupport::FormDriver g = Drive(book);
            controls::TUiNotebook& pages = *book.NBControl;
            ClickTab(g, pages, gradebook::kPageStudent);
            gradebook::TStudentPageNotes& notes = book.StudentPageNotes();
            Modals.Then([&](testsupport::FormDriver& n) {
                auto& memos = static_cast<gradebook::TEditMemos&>(n.Form());
                if (round == 0) {
                    n.Focus(*memos.NoteEditor);
                    n.TypeKeys("Works well with the class\rSecond line of the note");
                    BoldFirstWord(n, *memos.RtToolBar1);
                }
                EXPECT_EQ(PlainText(*memos.NoteEditor), kNoteText);
                EXPECT_EQ(BoldLetters(*memos.NoteEditor), "Works");
                Screenshot(n.Form(), round == 0 ? "typed-note" : "typed-note-reopened");
                n.Click("OkButton");
            });
            g.Click("EditAddDel");
            Advance(0);
            const data::studenttype& student = *data::StudentAt(*book.Class(), book.CurrentStudent());
            ASSERT_EQ(student.Notes.size(), 1u);
            EXPECT_EQ(student.Notes[0].compare(0, 6, "{\\rtf1"), 0) << student.Notes[0];
            EXPECT_EQ(PlainText(*notes.RtRichText1), kNoteText);
            Screenshot(book, round == 0 ? "typed-note-student-page" : "typed-note-student-page-reopened");
            g.Click("OkButton");  // saves the class and closes the gradebook
            Advance(0);
            ASSERT_FALSE(book.Visible());
            if (round == 0)
                for (const char* name : {"MATH", "BIO"})
                    testsupport::WriteFile(testsupport::SnapshotFolder() + "app/typed-note-" + name + ".csf",
                                           testsupport::ReadFile(Folder.File(std::string("GBOOKS/") + name + ".CSF")));
        }
        CloseMainWindow();
    });
}

}  // namespace typed_texts_road_test
