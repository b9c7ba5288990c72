// The main window's commands outside the document lists: the look-out bar, the account links,
// the help key, and the exit sequence (backup reminder, settings, temporary request files).
#include "shell/main_window.h"

#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/graded_exams.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/shell_ports.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/random.h"
#include "framework/widgets/application.h"
#include "framework/widgets/stdctrls.h"
#include "reports/driver_setup.h"
#include "reports/send_email_form.h"
#include "shell/program_main.h"
#include "shell/status_dialog.h"

namespace shell {

namespace {

// The account check every internet command makes first.
bool EnsureRegistered() {
    if (data::UiPorts().EnsureRegistered) return data::UiPorts().EnsureRegistered();
    return data::GlobalSetup.WR;
}

// Whole days from a stored "mm-dd-yyyy" date to today, never negative; -1 when the text is
// no date.
int32_t DaysSince(const std::string& stored) {
    const int32_t then = data::DateStringToDayNumber(data::kStoredDatePicture, stored, 0);
    if (then < 0) return -1;
    const int32_t days = data::TodayDayNumber() - then;
    return days < 0 ? 0 : days;
}

}  // namespace

void TTheMainForm::LookOutItemClick(int folder, int item) {
    if (Closing) return;
    switch (folder * 10 + item) {
        case 0:   // "Send Email"
        case 1:   // "Email WWW Passwords"
            if (!EnsureRegistered()) return;
            reports::SendEmailForm->BeginSendMessage(true);
            if (item == 1) reports::SendEmailForm->SetupPasswordBroadcast();
            reports::SendEmailForm->CheckStudents();
            reports::SendEmailForm->ShowModal();
            FlushSetupFile();
            break;
        case 2:   // the account's menu page
            OpenAccountMenu();
            break;
        case 3:   // "Register and Setup"
            ShowAccountForm();
            FlushSetupFile();
            UiNotebook1PageChanged();
            break;
        case 10:  // "Import"
            RunImportCommand();
            break;
        case 11: {  // "Export"
            std::string classFile;
            if (reports::DriverSetup->ChooseDriverAndClass(true, classFile)) reports::DriverSetup->RunExport();
            FlushSetupFile();
            break;
        }
        case 12: {  // "Edit Import/Export Drivers"
            auto cls = data::NewClassObject();
            data::InitNewClass(*cls);
            reports::DriverSetup->SetClassObject(std::move(cls));
            reports::DriverSetup->EditDrivers();
            FlushSetupFile();
            break;
        }
        case 20:  // "Help Contents"
            data::ShowOnlineHelp(1);
            break;
        case 21:  // "FAQ"
            data::OpenInBrowser(data::ServerBase + "/faq.htm");
            break;
        default:
            break;
    }
}

void TTheMainForm::RunImportCommand() {
    reports::TDriverSetup& drivers = *reports::DriverSetup;
    std::string classFile;
    // A new class is written and registered only by SaveImportedClass, after the run.
    if (drivers.ChooseDriverAndClass(false, classFile) && drivers.RunImport() && drivers.SaveImportedClass(classFile))
        FormShow();
    FlushSetupFile();
}

void TTheMainForm::OpenAccountMenu() {
    if (!EnsureRegistered()) return;
    data::OpenInBrowser(data::ServerPageUrl("TMENU"));
}

void TTheMainForm::ShowAccountForm() {
    if (data::ShellPorts().ShowAccountForm) data::ShellPorts().ShowAccountForm();
}

void TTheMainForm::ShowBackupPage() {
    if (!Visible()) Show();
    UiNotebook1->SetPageIndex(kPageBackup);
    BackupMessage->SetCaption("Please click Start Backup to backup to the Internet, or Backup to Disk.");
}

void TTheMainForm::FormCloseQuery(bool& canClose) {
    const data::globalsetuptype& g = data::GlobalSetup;
    if (g.WR) {
        std::string question;
        if (g.LBAKUD.size() >= 10) {
            const int32_t days = DaysSince(g.LBAKUD);
            if (days > 4)
                question = "You have not backed up your data in " + fw::IntToStr(days) +
                           " days.  Would you like to backup your data?";
        } else {
            question = "You have never created a backup file.  Would you like to backup your data?";
        }
        if (!question.empty() && data::AskYesNo(question)) {
            canClose = false;
            ShowBackupPage();
            return;
        }
    }
    Closing = true;
    if (StatusDialog) StatusDialog->PumpMessages();
    // Keeping all data on the server uploads it here; a failed upload may keep the program
    // open.
    try {
        canClose = UploadOnClose();
    } catch (...) {
        canClose = true;
    }
    Closing = canClose;
}

void TTheMainForm::FormClose() {
    try {
        if (gradedExams_) gradedExams_->ClearExams();
        int page = UiNotebook1->PageIndex();
        if (fw::Random(30) == 0) page = kPageCustom;
        if (page != data::GlobalSetup.LPI) {
            data::GlobalSetup.LPI = page;
            data::FlushGlobalSettings();
        }
        if (data::LessonPlanner()) data::LessonPlanner()->SaveLessonDatabase();
        data::CloseSetupFile();
        Hide();
        const std::string folder = data::ProgramFolder();
        fw::DeleteFile(folder + "SDATA");
        for (int i = 1; i <= 20; ++i) fw::DeleteFile(folder + "SDATA" + fw::IntToStr(i));
    } catch (...) {
        // The program ends whatever goes wrong here.
    }
}

}  // namespace shell
