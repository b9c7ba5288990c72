// The main window's exam import: the markers asked for, an RTF file picked, and the document
// cut into a new test that joins the exam list.
#include "exams/edit_section.h"
#include "exams/import_rtf.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/program_main.h"
#include "shell/word_edit.h"

namespace shell {

void TTheMainForm::ImportExamClick() {
    exams::TImportRTF* dialog = exams::ImportRTF;
    if (!dialog || !WordEdit || !exams::EditSection) return;
    dialog->ResetMarkers();
    if (dialog->ShowModal() != fw::mrOk) return;
    fw::TFileDialogRequest request;
    request.Filter = "Rich Text Format Files (*.RTF)|*.RTF";
    request.DefaultExt = "RTF";
    request.Options = fw::ofHideReadOnly;
    if (!fw::OpenFileDialog(request)) return;
    const std::string file = request.FileName;
    if (!fw::FileExists(file)) {
        fw::ShowMessage("Sorry, " + file + " could not be found.");
        return;
    }
    WordEdit->PrepareEditor(std::string());
    if (!exams::ImportExamDocument(file, dialog->SectStart->Text(), dialog->QuestStart->Text(),
                                   dialog->ChoiceStart->Text(), *WordEdit->RtRichText1,
                                   *exams::EditSection->SectionGUI))
        return;
    FlushSetupFile();
    UiNotebook1PageChanged();
    fw::ShowMessage("Your exam has been imported and added to your list of exams.");
}

}  // namespace shell
