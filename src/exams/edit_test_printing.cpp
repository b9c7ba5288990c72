// The test editor's print command: a print job on the editor's own page and the program's
// printer, told while it runs that the editor is printing (the data layer's puzzle step keeps
// the "Printing" status up then).
#include "data/server_ports.h"
#include "exams/edit_test.h"
#include "exams/exam_printing.h"
#include "exams/test_page.h"
#include "framework/graphics/printer.h"

namespace exams {

TExamPrintServices& ExamPrintServices() {
    static TExamPrintServices services;
    return services;
}

void PrintCurrentTest(TEditTest& editor) {
    TExamPrintJob job(editor.Page(), fw::Printer());
    job.Services = ExamPrintServices();
    job.Services.RandomizeTest = [&editor] { editor.ShowRandomizeDialog(); };
    job.Services.SaveWithoutAsking = [&editor] {
        SaveWithoutAsking = true;
        bool cancel = false;
        editor.AskSaveChanges(cancel);
    };
    job.Services.RedrawScreen = [&editor] {
        editor.RedrawTest();
        editor.InvalidatePage();
    };
    data::TUiPorts& ui = data::UiPorts();
    std::function<bool()> printing = ui.TestEditorPrinting;
    ui.TestEditorPrinting = [] { return true; };
    try {
        job.RunPrintJob();
    } catch (...) {
        ui.TestEditorPrinting = printing;
        throw;
    }
    ui.TestEditorPrinting = printing;
}

}  // namespace exams
