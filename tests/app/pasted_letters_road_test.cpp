// Letters the class and test files cannot hold never reach them: in the gradebook, on a
// student's page, a Greek name pasted over Ann's name, and a Greek letter typed there, are
// refused with a beep and her name stays as it was, on the page and in the saved class; a Latin
// name with accents pasted the same way is kept, and the class file holds it in cp1252. In the
// question editor a Greek name pasted into a question's text (with Ctrl+V, Shift+Insert, the
// pop-up menu, as another program's RTF, and in the word editor with its toolbar and its Edit
// menu) is refused with a beep each time and the question stays as it was; the Latin name
// pasted after it is kept, and the saved test holds no "?" that was not there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>

#include "app/app_road.h"
#include "app/exam_road_helpers.h"
#include "app/road_helpers.h"
#include "app/year_gradebook_steps.h"
#include "data/class_file.h"
#include "exams/edit_question.h"
#include "exams/edit_test.h"
#include "framework/core/files.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "gradebook/student_editor.h"
#include "grid/datagrid/data_grid.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/rt_toolbar.h"
#include "shell/main_window.h"
#include "shell/word_edit.h"
#include "support/temp_folder.h"
#include "support/ui/foreign_letters.h"

namespace pasted_letters_road_test {

using shell::TheMainForm;
using testsupport::BeepCount;
using testsupport::kGreekName;
using testsupport::kLatinName;
using testsupport::kLatinNameCp1252;

namespace {

class PastedLettersRoad : public approad::AppRoad {
protected:
    // The class opened from the main window, its planner closed, on its Student page with Ann,
    // the first student, showing; nullptr when it did not come up.
    gradebook::TStudentEditor* OpenAnnsPage(testsupport::FormDriver& main) {
        gradebook::TStudentEditor* editor = OpenFirstClass(main);
        if (!editor) return nullptr;
        CloseClassPlanner(*editor);
        testsupport::FormDriver d = Drive(*editor);
        if (!yearroad::ClickGradebookPage(d, *editor, gradebook::kPageStudent)) return nullptr;
        return editor->CurrentStudent() == 1 ? editor : nullptr;
    }
    // A click on Ann's name (the Name row's value) and its whole text selected.
    void SelectAnnsName(testsupport::FormDriver& d, grid::TgdGrid& fields) {
        ASSERT_EQ(yearroad::CellValue(fields, 1, 1), "Name");
        yearroad::ClickCell(d, fields, 2, 1);
        d.PressKey(fw::VK_HOME);
        d.PressKey(fw::VK_END, {fw::ssShift});
        Advance(0);
        ASSERT_EQ(fields.TextControl().Box().Text(), "Ann Lee");
        EXPECT_EQ(fields.CurrentEditControl().SelLength(), 7);
    }
    void SaveAndReturn(gradebook::TStudentEditor& editor, testsupport::FormDriver& d) {
        Dialogs.SetAutoOk(true);
        d.Click("OkButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
    }
};

// What another program puts on the clipboard: its text (UTF-8 here) and, when given, its RTF.
void Offer(const std::string& utf8, const std::string& rtf = "") {
    auto* m = new QMimeData();
    if (!rtf.empty()) m->setData("text/rtf", QByteArray::fromStdString(rtf));
    m->setText(QString::fromUtf8(utf8.c_str()));
    QApplication::clipboard()->setMimeData(m);
}

// The words of a one-paragraph rich text.
std::string Words(richtext::TRtCustomRichText& editor) { return editor.Engine().ParagraphText(0); }

}  // namespace

TEST_F(PastedLettersRoad, AGreekNameIsRefusedWithABeepAndALatinOneIsKept) {
    const std::string classFile = SeedAlgebra();
    const std::string seeded = testsupport::ReadFile(classFile);
    ASSERT_NE(seeded.find("\r\nNF1=Ann Lee\r\n"), std::string::npos);
    std::string afterRefusal;
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* editor = OpenAnnsPage(main);
        ASSERT_NE(editor, nullptr);
        testsupport::FormDriver d = Drive(*editor);
        grid::TgdGrid& fields = *editor->FieldGrid;
        ASSERT_EQ(yearroad::CellValue(fields, 2, 1), "Ann Lee");

        // "Παππά, Δάφνη" pasted over her name with Ctrl+V: a beep, and the name as it was.
        SelectAnnsName(d, fields);
        {
            BeepCount count;
            QApplication::clipboard()->setText(QString::fromUtf8(kGreekName));
            d.PressKey('V', {fw::ssCtrl});
            Advance(0);
            EXPECT_EQ(count.Beeps(), 1);
            EXPECT_EQ(fields.TextControl().Box().Text(), "Ann Lee");
            Screenshot(*editor, "student-page-greek-name-refused");
            // A Greek letter typed: a beep, and nothing typed.
            d.TypeText(testsupport::kGreekLetter);
            EXPECT_EQ(count.Beeps(), 2);
            EXPECT_EQ(fields.TextControl().Box().Text(), "Ann Lee");
        }
        d.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(yearroad::CellValue(fields, 2, 1), "Ann Lee");
        EXPECT_EQ(data::GetStudentField(*editor->Class(), 1, 1), "Ann Lee");
        SaveAndReturn(*editor, d);
        afterRefusal = testsupport::ReadFile(classFile);

        // Opened again: "Zoë Müller-Øster" pasted the same way is kept.
        gradebook::TStudentEditor* again = OpenAnnsPage(main);
        ASSERT_NE(again, nullptr);
        testsupport::FormDriver d2 = Drive(*again);
        grid::TgdGrid& fields2 = *again->FieldGrid;
        SelectAnnsName(d2, fields2);
        {
            BeepCount count;
            QApplication::clipboard()->setText(QString::fromUtf8(kLatinName));
            d2.PressKey('V', {fw::ssCtrl});
            Advance(0);
            EXPECT_EQ(count.Beeps(), 0);
            EXPECT_EQ(fields2.TextControl().Box().Text(), kLatinNameCp1252);
        }
        d2.PressKey(fw::VK_RETURN);
        Advance(0);
        EXPECT_EQ(data::GetStudentField(*again->Class(), 1, 1), kLatinNameCp1252);
        Screenshot(*again, "student-page-latin-name-kept");
        SaveAndReturn(*again, d2);
        CloseMainWindow();
    });
    // The refused paste left Ann's name as it was in the saved class, and no "?" anywhere.
    EXPECT_NE(afterRefusal.find("\r\nNF1=Ann Lee\r\n"), std::string::npos);
    EXPECT_EQ(afterRefusal.find('?'), std::string::npos);
    const std::string kept = testsupport::ReadFile(classFile);
    EXPECT_NE(kept.find(std::string("\r\nNF1=") + kLatinNameCp1252 + "\r\n"), std::string::npos);
    EXPECT_EQ(kept.find('?'), std::string::npos);
}

TEST_F(PastedLettersRoad, AGreekNamePastedIntoAQuestionIsRefusedWithABeepAndALatinOneIsKept) {
    Seed("five_kinds");
    const std::string testFile = Folder.File("TEST/KINDS.TST");
    // the one "?" of the test: "Which city is the capital of France?"
    const std::string seeded = testsupport::ReadFile(testFile);
    ASSERT_EQ(std::count(seeded.begin(), seeded.end(), '?'), 1);
    const std::string question = "Water boils at 100 degrees Celsius at sea level.";
    // "Παππά, Δάφνη" as a word processor writes it in a font without Greek: "?" for each letter
    const std::string greekRtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\u928?\\u945?\\u960?\\u960?\\u940?, \\u916?\\u940?\\u966?\\u957?\\u951?}";
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        exams::TEditTest* opened = OpenTest(main, 0);
        ASSERT_NE(opened, nullptr);
        exams::TEditTest& editor = *opened;
        testsupport::FormDriver e = Drive(editor);
        const std::vector<exams::TDrawnText> page = approad::PageTexts(editor);
        const auto drawn = std::find_if(page.begin(), page.end(), [&](const exams::TDrawnText& t) { return t.Text == question; });
        ASSERT_NE(drawn, page.end());

        Modals.Then([&](testsupport::FormDriver& q) {
            ASSERT_EQ(q.Form().ClassName(), "TEditQuestion");
            richtext::TRtRichText& text = *static_cast<exams::TEditQuestion&>(q.Form()).QuestionEditor;
            q.Focus(text);
            q.PressKey(fw::VK_END, {fw::ssCtrl});
            ASSERT_EQ(Words(text), question);
            {
                BeepCount count;
                Offer(kGreekName);
                q.PressKey('V', {fw::ssCtrl});
                EXPECT_EQ(count.Beeps(), 1);
                q.PressKey(fw::VK_INSERT, {fw::ssShift});
                EXPECT_EQ(count.Beeps(), 2);
                EXPECT_TRUE(q.ChooseFromContextMenu("Paste"));
                EXPECT_EQ(count.Beeps(), 3);
                Offer(kGreekName, greekRtf);
                q.PressKey('V', {fw::ssCtrl});
                EXPECT_EQ(count.Beeps(), 4);
                EXPECT_EQ(Words(text), question);
                Screenshot(q.Form(), "question-greek-paste-refused");

                // The word editor opened on the question: its toolbar's Paste and its Edit menu's
                // Paste refuse it too, and the question comes back as it was.
                Offer(kGreekName);
                Modals.Then([&](testsupport::FormDriver& w) {
                    ASSERT_EQ(w.Form().ClassName(), "TWordEdit");
                    auto& word = static_cast<shell::TWordEdit&>(w.Form());
                    richtext::TRtSpeedButton* paste = word.RtToolBar1->FindIconButton(0, richtext::rtgEdit, 3);
                    ASSERT_NE(paste, nullptr);
                    w.Click(*paste);
                    EXPECT_EQ(count.Beeps(), 5);
                    word.Paste1->Click();
                    EXPECT_EQ(count.Beeps(), 6);
                    EXPECT_EQ(Words(*word.RtRichText1), question);
                    Screenshot(w.Form(), "word-editor-greek-paste-refused");
                    w.Form().Close();
                });
                q.Click("EditTextButton");
                EXPECT_EQ(count.Beeps(), 6);
            }
            EXPECT_EQ(Words(text), question);

            // " Zoë Müller-Øster" pasted at the end is kept.
            {
                BeepCount count;
                Offer(std::string(" ") + kLatinName);
                q.Focus(text);
                q.PressKey(fw::VK_END, {fw::ssCtrl});
                q.PressKey('V', {fw::ssCtrl});
                EXPECT_EQ(count.Beeps(), 0);
            }
            EXPECT_EQ(Words(text), question + " " + kLatinNameCp1252);
            Screenshot(q.Form(), "question-latin-name-kept");
            q.Click("OkButton");
        });
        // one click selects the question, a second opens it in the question editor
        const size_t shown = Modals.FormsShown().size();
        e.ClickAt(*editor.PaintBox1, drawn->X + 4, drawn->Y + 3);
        e.ClickAt(*editor.PaintBox1, drawn->X + 4, drawn->Y + 3);
        Advance(0);
        ASSERT_EQ(Modals.FormsShown().size(), shown + 2);
        e.Click("ImportOKButton");
        Advance(0);
        EXPECT_FALSE(editor.Visible());
        CloseMainWindow();
    });
    // The saved test: the question's RTF with the Latin name's letters as cp1252 bytes, and no
    // "?" but the one it had.
    const std::string saved = testsupport::ReadFile(testFile);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '?'), 1) << saved;
    const std::string kept = IniValues(testFile, {"1Quest2/QS"});
    EXPECT_NE(kept.find("sea level. Zo\\'eb M\\'fcller-\\'d8ster"), std::string::npos) << kept;
}

}  // namespace pasted_letters_road_test
