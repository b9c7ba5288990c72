// The shell's side of the on-line exam commands.
#include "shell/online_exam_services.h"

#include "data/server_ports.h"
#include "exams/edit_test.h"
#include "exams/exam_printing.h"
#include "exams/online_exams.h"
#include "shell/main_window.h"
#include "shell/select_classes.h"

namespace shell {

extern TSelectClasses* SelectClasses;

namespace exams_ = ::exams;

void BindOnlineExamServices() {
    exams_::TOnlineExamServices& services = exams_::OnlineExamServices();
    // The same class selection as exam printing: label set for the call and put back.
    services.SelectClasses = exams_::ExamPrintServices().SelectClasses;
    services.SelectExamsToPrint = [](const std::vector<std::string>& entries, std::vector<int>& chosen) {
        TSelectClasses& dialog = *SelectClasses;
        const std::string caption = dialog.Caption(), label = dialog.Label1->Caption();
        dialog.SetCaption("Select Exams");
        dialog.Label1->SetCaption("Select Exams to Print");
        dialog.UseMultipleChoice();
        dialog.ListLB->Items().Clear();
        for (const std::string& entry : entries) dialog.ListLB->Items().Add(entry);
        for (int i = 0; i < dialog.ListLB->Items().Count(); ++i) dialog.ListLB->SetChecked(i, true);
        const bool ok = dialog.ShowModal() == fw::mrOk && dialog.HasSelection();
        dialog.SetCaption(caption);
        dialog.Label1->SetCaption(label);
        chosen.clear();
        for (int i = 0; ok && i < dialog.ListLB->Items().Count(); ++i)
            if (dialog.ListLB->Checked(i)) chosen.push_back(i + 1);
        return ok && !chosen.empty();
    };
    // The server's fetch command runs the main window's retrieve command.
    data::UiPorts().RetrieveHandedInExams = [] { TheMainForm->BitBtn1Click(); };
    exams_::ExamPrintServices().OfferAddToGradebook = [] { exams_::AddExamToGradebooks(false); };
    exams_::TEditTestDialogs& dialogs = exams_::EditTestDialogs();
    dialogs.AddExamToGradebook = [] { exams_::AddExamToGradebooks(true); };
}

void ClearOnlineExamServices() {
    exams_::OnlineExamServices() = exams_::TOnlineExamServices{};
    data::UiPorts().RetrieveHandedInExams = nullptr;
}

}  // namespace shell
