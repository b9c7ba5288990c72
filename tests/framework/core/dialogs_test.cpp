#include "framework/core/dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/scripted_dialogs.h"

namespace dialogs_test {

using namespace fw;
using testsupport::DialogKind;
using testsupport::ScriptedDialogs;

TEST(Dialogs, MessageBoxButtonsAndDefaults) {
    struct Case {
        uint32_t flags;
        std::vector<int> buttons;
        int defaultButton;
        int escape;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, IDIGNORE},
        {MB_RETRYCANCEL | MB_ICONWARNING, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxButtons(c.flags), c.buttons) << c.flags;
        EXPECT_EQ(MessageBoxDefaultButton(c.flags), c.defaultButton) << c.flags;
        EXPECT_EQ(MessageBoxEscapeResult(c.flags), c.escape) << c.flags;
    }
    EXPECT_EQ(MessageDlgEscapeResult(mbYesNoCancel), mrCancel);
    EXPECT_EQ(MessageDlgEscapeResult(mbYesNo), mrNo);
    EXPECT_EQ(MessageDlgEscapeResult(mbOKOnly), mrOk);
    EXPECT_EQ(MessageDlgEscapeResult(TMsgDlgButtons{TMsgDlgBtn::mbYesToAll, TMsgDlgBtn::mbAll}), mrAll);
    EXPECT_EQ(MsgDlgButtonList(mbYesNoCancel),
              (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}));
    EXPECT_EQ(MessageDlgCaption(TMsgDlgType::mtError), "Error");
    SetApplicationTitle("Tallibar Test");
    EXPECT_EQ(MessageDlgCaption(TMsgDlgType::mtCustom), "Tallibar Test");
    SetApplicationTitle("Tallibar");
}

TEST(Dialogs, WithoutAServiceBoxesTakeTheirEscapeAnswer) {
    ASSERT_EQ(SetDialogService(nullptr), nullptr);
    EXPECT_EQ(MessageBox("Save changes?", "Gradebook", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox("Overwrite?", "Gradebook", MB_YESNO), IDNO);
    EXPECT_EQ(MessageDlg("Delete?", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
    EXPECT_EQ(InputBox("Name", "Class name:", "Period 1"), "Period 1");
    TFileDialogRequest open;
    EXPECT_FALSE(OpenFileDialog(open));
}

TEST(Dialogs, FilterStringAndDefaultExtension) {
    auto entries = ParseDialogFilter("Tests (*.tst)|*.tst|Pictures|*.bmp; *.gif|All Files (*.*)|*.*");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Description, "Tests (*.tst)");
    EXPECT_EQ(entries[0].Masks, std::vector<std::string>{"*.tst"});
    EXPECT_EQ(entries[1].Masks, (std::vector<std::string>{"*.bmp", "*.gif"}));
    EXPECT_EQ(entries[2].Masks, std::vector<std::string>{"*.*"});
    EXPECT_TRUE(ParseDialogFilter("").empty());

    EXPECT_EQ(ApplyDefaultExt("/home/t/exam", "tst"), "/home/t/exam.tst");
    EXPECT_EQ(ApplyDefaultExt("/home/t/exam.txt", "tst"), "/home/t/exam.txt");
    EXPECT_EQ(ApplyDefaultExt("/home/t.d/exam", ".tst"), "/home/t.d/exam.tst");
    EXPECT_EQ(ApplyDefaultExt("exam", ""), "exam");
}

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryBox) {
    ScriptedDialogs script;
    script.Answer(IDNO).Answer(mrYes).AnswerText("Period 3").Cancel().AnswerOk();

    EXPECT_EQ(MessageBox("Save changes?", "Gradebook", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageDlg("Delete the student?", TMsgDlgType::mtConfirmation, mbYesNo), mrYes);
    std::string name = "Period 1";
    EXPECT_TRUE(InputQuery("New class", "Class name:", name));
    EXPECT_EQ(name, "Period 3");
    EXPECT_EQ(InputBox("New class", "Class name:", "keep"), "keep");  // cancelled
    ShowMessage("Done.");

    ASSERT_EQ(script.Count(), 5u);
    const auto& box = script.At(0);
    EXPECT_EQ(box.Kind, DialogKind::MessageBox);
    EXPECT_EQ(box.Caption, "Gradebook");
    EXPECT_EQ(box.Text, "Save changes?");
    EXPECT_EQ(box.Flags & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(script.At(1).Buttons, mbYesNo);
    EXPECT_EQ(script.At(1).Caption, "Confirm");
    EXPECT_EQ(script.At(1).Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(script.At(2).DefaultValue, "Period 1");
    EXPECT_EQ(script.At(3).Result, 0);
    EXPECT_EQ(script.Last().Kind, DialogKind::ShowMessage);
    EXPECT_EQ(script.Last().Text, "Done.");
    EXPECT_EQ(script.Pending(), 0u);
}

TEST(ScriptedDialogs, FileFolderAndOtherDialogs) {
    ScriptedDialogs script;
    script.AnswerFile("/tmp/exam").AnswerFolder("/tmp/backup").AnswerColor(0x0000FF).Cancel();
    TFileDialogRequest save;
    save.Title = "Save Test As";
    save.Filter = "Tests (*.tst)|*.tst";
    save.DefaultExt = "tst";
    ASSERT_TRUE(SaveFileDialog(save));
    EXPECT_EQ(save.FileName, "/tmp/exam.tst");
    TFolderDialogRequest folder;
    ASSERT_TRUE(BrowseFolderDialog(folder));
    EXPECT_EQ(folder.Folder, "/tmp/backup");
    TColorDialogRequest colour;
    ASSERT_TRUE(ColorDialog(colour));
    EXPECT_EQ(colour.Color, 0x0000FF);
    TPrintDialogRequest print;
    EXPECT_FALSE(PrintDialog(print));
    EXPECT_EQ(script.At(0).File.Filter, "Tests (*.tst)|*.tst");
    EXPECT_EQ(script.At(0).Caption, "Save Test As");
    EXPECT_EQ(script.At(3).Kind, DialogKind::Print);
}

TEST(ScriptedDialogs, PromptForFileNameFillsTheRequest) {
    ScriptedDialogs script;
    script.AnswerFile("/tmp/chosen.tst").Cancel();
    std::string name = "old.tst";
    ASSERT_TRUE(PromptForFileName(name, "Tests (*.tst)|*.tst", "tst", "Open Test", "/tmp", false));
    EXPECT_EQ(name, "/tmp/chosen.tst");
    const auto& open = script.At(0);
    EXPECT_EQ(open.Kind, DialogKind::OpenFile);
    EXPECT_EQ(open.File.FileName, "old.tst");
    EXPECT_EQ(open.File.InitialDir, "/tmp");
    EXPECT_NE(open.File.Options & ofFileMustExist, 0u);
    EXPECT_FALSE(PromptForFileName(name, "", "", "Save", "", true));
    EXPECT_EQ(name, "/tmp/chosen.tst");  // unchanged when cancelled
    EXPECT_EQ(script.At(1).Kind, DialogKind::SaveFile);
    EXPECT_NE(script.At(1).File.Options & ofOverwritePrompt, 0u);
}

TEST(ScriptedDialogs, UnexpectedBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            EXPECT_EQ(MessageBox("Surprise", "X", MB_YESNO), IDNO);  // escape answer
        },
        "unexpected dialog");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.AnswerFile("/tmp/a");
            MessageBox("Wrong kind", "X", MB_OKCANCEL);
        },
        "does not suit");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.Answer(IDYES);
            MessageBox("Not offered", "X", MB_OKCANCEL);
        },
        "is not a button");
    EXPECT_NONFATAL_FAILURE({ ScriptedDialogs script; script.Answer(IDOK); }, "never used");
}

TEST(ScriptedDialogs, AutoOkAndRestoresThePreviousService) {
    IDialogService* before = &DialogService();
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            inner.SetAutoOk(true);
            ShowMessage("Saved.");
            EXPECT_EQ(MessageBox("Note", "X", MB_OK), IDOK);
            EXPECT_EQ(inner.Count(), 2u);
            EXPECT_EQ(&DialogService(), &inner);
        }
        EXPECT_EQ(&DialogService(), &outer);
        EXPECT_EQ(outer.Count(), 0u);
    }
    EXPECT_EQ(&DialogService(), before);
}
}  // namespace dialogs_test
