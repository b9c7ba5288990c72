// The marker dialog of the exam import and the import of one document as a new test.
#include "exams/import_rtf.h"

#include "data/program_paths.h"
#include "data/test_file.h"
#include "data/test_model.h"
#include "exams/dialog_parts.h"
#include "exams/exam_import.h"
#include "exams/rich_text_services.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "richtext/editor/component/rich_text.h"

namespace exams {

TImportRTF* ImportRTF = nullptr;

TImportRTF::TImportRTF(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("ImportRTF");
    if (!ImportRTF) ImportRTF = this;
    SetCaption("Import a Word Document");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(214);
    Label1 = AddLabel(this, this, "Label1",
                      "Type the texts that begin each part of your document.  \"<#>\" stands for a number and "
                      "\"<L>\" for a letter.",
                      12, 10, 396);
    Label2 = AddLabel(this, this, "Label2", "Start of a section:", 12, 58);
    SectStart = Place<fw::TEdit>(this, this, "SectStart", 180, 54, 120, 22);
    Label3 = AddLabel(this, this, "Label3", "Start of a question:", 12, 90);
    QuestStart = Place<fw::TEdit>(this, this, "QuestStart", 180, 86, 120, 22);
    Label4 = AddLabel(this, this, "Label4", "Start of a choice:", 12, 122);
    ChoiceStart = Place<fw::TEdit>(this, this, "ChoiceStart", 180, 118, 120, 22);
    OkButton = AddButton(this, this, "OkButton", "&OK", 226, 170, 88, 27, nullptr);
    OkButton->SetModalResult(fw::mrOk);
    OkButton->SetDefault(true);
    CancelButton = AddButton(this, this, "CancelButton", "&Cancel", 320, 170, 88, 27, nullptr);
    CancelButton->SetModalResult(fw::mrCancel);
    CancelButton->SetCancel(true);
    ResetMarkers();
}

void TImportRTF::ResetMarkers() {
    SectStart->SetText(kDefaultSectionMarker);
    QuestStart->SetText(kDefaultQuestionMarker);
    ChoiceStart->SetText(kDefaultChoiceMarker);
}

bool ImportExamDocument(const std::string& file, const std::string& sectionMarker, const std::string& questionMarker,
                        const std::string& choiceMarker, richtext::TRtCustomRichText& reader,
                        richtext::TRtCustomRichText& scratch) {
    std::string text;
    if (!ReadImportDocument(file, text)) return false;
    LoadEditorText(reader, text);
    // The test that was current comes back when the document holds no question.
    const std::string previousFile = data::CurrentTestFile;
    data::testtype previous, previousSaved;
    data::CopyTest(data::CurrentTest, previous, true);
    data::CopyTest(data::SavedTestCopy, previousSaved, true);
    data::StartNewTest();
    data::CopyTest(data::CurrentTest, data::SavedTestCopy, true);
    TExamImporter importer(reader, scratch, sectionMarker, questionMarker, choiceMarker);
    importer.Run();
    if (data::TotalQuestionCount() == 0) {
        data::CurrentTestFile = previousFile;
        data::CopyTest(previous, data::CurrentTest, true);
        data::CopyTest(previousSaved, data::SavedTestCopy, true);
        fw::ShowMessage("Sorry, no question was found in " + file +
                        ".  Check that the start of a question is typed as it appears in your document.");
        return false;
    }
    data::SaveTestFile();
    return true;
}

}  // namespace exams
