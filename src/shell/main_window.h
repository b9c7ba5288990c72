#pragma once
// The program's main window: a notebook with one page per kind of document (each listing one
// document index with New, Browse, Open and Delete) and pages for graded exams, support,
// backup, the custom edition, the E-Gift and the teacher's log-on information; a look-out bar
// with the Internet, import/export and help commands; the hand-off to the big windows, which
// take its place while they are open; and the exit sequence.
// Split by concern: main_window.cpp (creation, layout, page refresh, Logon Info),
// main_window_documents.cpp (the document lists and their commands, graded exams),
// main_window_handoff.cpp (opening documents in the big windows, which take the main
// window's place), main_window_commands.cpp (look-out bar, links, the exit sequence).
#include <memory>
#include <string>
#include <vector>

#include "data/setup_file.h"
#include "framework/widgets/forms.h"

namespace fw {
class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMemo;
class TPanel;
class TRadioButton;
}  // namespace fw
namespace controls {
class TUiImageList;
class TUiLookOutBar;
class TUiNotebook;
class TUiSpeedButton;
class TUiURL;
class TUtBrowser;
}  // namespace controls
namespace data {
class TestData;
}
namespace lessons {
struct TPlannerPrintRequest;
}

namespace shell {

// Notebook pages, in their order.
enum : int {
    kPageExams = 0, kPageGradedExams = 1, kPageGradebook = 2, kPageReports = 3, kPageSupport = 4, kPageLessons = 5,
    kPageBackup = 6, kPageCustom = 7, kPageEGift = 8, kPageLogonInfo = 9, kMainPageCount = 10
};

// The controls of one document page.
struct TDocumentPage {
    data::FileIoObj* Index = nullptr;
    std::string Extension;  // "tst", "csf", "rpt", "lsn"
    fw::TComboBox* Filter = nullptr;
    fw::TListBox* List = nullptr;
    fw::TButton* New = nullptr;
    fw::TButton* Browse = nullptr;
    fw::TBitBtn* Open = nullptr;
    fw::TButton* Delete = nullptr;
};

class TTheMainForm : public fw::TForm {
public:
    explicit TTheMainForm(fw::TComponent* owner);
    ~TTheMainForm() override;
    std::string ClassName() const override { return "TTheMainForm"; }

    controls::TUiNotebook* UiNotebook1 = nullptr;
    controls::TUiLookOutBar* UiLookOutBar1 = nullptr;
    controls::TUiImageList* LookOutImages = nullptr;

    // Exams
    fw::TComboBox* SelectExamC = nullptr;
    fw::TListBox* SelectExamLB = nullptr;
    fw::TButton* NewExam = nullptr;
    fw::TButton* BrowseExam = nullptr;
    fw::TBitBtn* BitBtn2 = nullptr;
    fw::TButton* DeleteExam = nullptr;
    fw::TButton* PostExam = nullptr;
    fw::TButton* ImportExam = nullptr;
    controls::TUiSpeedButton* UiSpeedButton4 = nullptr;
    controls::TUiURL* OldVersion = nullptr;
    fw::TLabel* OnlineAccess = nullptr;
    // Graded Exams
    fw::TComboBox* SelectGradedExamC = nullptr;
    fw::TListBox* SelectGradedExamLB = nullptr;
    fw::TBitBtn* BitBtn4 = nullptr;
    fw::TBitBtn* BitBtn1 = nullptr;
    // Class/Gradebook
    fw::TComboBox* SelectGBookC = nullptr;
    fw::TListBox* SelectGBookLB = nullptr;
    fw::TButton* NewGBook = nullptr;
    fw::TButton* BrowseGBook = nullptr;
    fw::TBitBtn* BitBtn8 = nullptr;
    fw::TButton* DeleteGBook = nullptr;
    fw::TButton* Button1 = nullptr;
    fw::TButton* Button2 = nullptr;
    fw::TButton* Button3 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton5 = nullptr;
    // Reports
    fw::TComboBox* SelectReportC = nullptr;
    fw::TListBox* SelectReportLB = nullptr;
    fw::TButton* NewReport = nullptr;
    fw::TButton* BrowseReport = nullptr;
    fw::TBitBtn* BitBtn12 = nullptr;
    fw::TButton* DeleteReport = nullptr;
    controls::TUiSpeedButton* UiSpeedButton6 = nullptr;
    // Support
    controls::TUiURL* HomePageURL = nullptr;
    controls::TUiURL* UiURL1 = nullptr;
    fw::TLabel* ProgramCaption = nullptr;
    fw::TLabel* LatestVer = nullptr;
    fw::TLabel* Label12 = nullptr;
    fw::TLabel* FromLabel = nullptr;
    fw::TEdit* SubjectEdit = nullptr;
    fw::TMemo* TextMemo = nullptr;
    controls::TUiSpeedButton* UiSpeedButton1 = nullptr;
    // Lessons/Calendar
    fw::TComboBox* SelectLessonsC = nullptr;
    fw::TListBox* SelectLessonsLB = nullptr;
    fw::TButton* NewLessons = nullptr;
    fw::TButton* BrowseLessons = nullptr;
    fw::TBitBtn* BitBtn6 = nullptr;
    fw::TButton* DeleteLessons = nullptr;
    controls::TUiSpeedButton* UiSpeedButton7 = nullptr;
    // Server/Backup
    fw::TCheckBox* SaveOnlyToServer = nullptr;
    fw::TEdit* BackupName = nullptr;
    fw::TLabel* BackupMessage = nullptr;
    fw::TRadioButton* RadioButton1 = nullptr;
    fw::TButton* StartBackupButton = nullptr;
    fw::TButton* BackupToDisk = nullptr;
    fw::TListBox* RestoreLB = nullptr;
    fw::TButton* RestoreButton = nullptr;
    fw::TButton* RestoreFromDisk = nullptr;
    controls::TUiURL* UiURL2 = nullptr;
    // The folder browser of the backup to disk; it opens on the folder chosen last.
    controls::TUtBrowser* UtBrowser1 = nullptr;
    // The server's number of each backup listed in RestoreLB.
    std::vector<int32_t> RestoreNumbers;
    // Custom
    fw::TLabel* SchoolNameC = nullptr;
    controls::TUiURL* UiURL3 = nullptr;
    controls::TUiURL* UiURL4 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton3 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton8 = nullptr;
    // E-Gift
    fw::TEdit* EMailAddr = nullptr;
    fw::TMemo* EMailMsg = nullptr;
    controls::TUiSpeedButton* UiSpeedButton2 = nullptr;
    // Logon Info
    controls::TUiURL* UiURL6 = nullptr;
    controls::TUiURL* URL1 = nullptr;
    fw::TLabel* Info1 = nullptr;
    fw::TLabel* Info2 = nullptr;
    controls::TUiURL* UiURL7 = nullptr;
    // The hidden panel with the four "Internet Options" commands.
    fw::TPanel* HiddenPanel = nullptr;
    controls::TUiSpeedButton* UiSpeedButton9 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton10 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton11 = nullptr;
    controls::TUiSpeedButton* UiSpeedButton12 = nullptr;

    // Raised while the program itself sets SaveOnlyToServer, so its click does nothing.
    bool SuppressSaveOnlyClick = false;
    // Raised while the exit check runs and kept once the window closes; look-out bar
    // commands are ignored meanwhile.
    bool Closing = false;

    // ---- pages ----
    void FormCreate();
    void FormShow();
    void UiNotebook1PageChanged();
    void FillDocumentList(data::FileIoObj& index, fw::TComboBox& combo, fw::TButton& deleteButton, int mode,
                          fw::TListBox& list);
    void UpdateLogonInfoPage(bool select);
    void FlushSetupFile();
    // "Import Exam from Word to Tallibar Exam": a rich-text document cut into a new test.
    void ImportExamClick();
    // The look-out bar's "Import": driver and class, the run, the class written.
    void RunImportCommand();
    // The document-index entry (from 1) of a list position of the current page; -1 when none.
    int EntryOfListPosition(int position) const;
    TDocumentPage& DocumentPage(int page) { return docPages_[page]; }

    // ---- documents ----
    void NewDocument(int page);
    void BrowseDocument(int page);
    void OpenDocument(int page);
    // The index entry (from 1) selected on a document page and its file as it lies on disk;
    // -1 (after the message) when nothing is selected or the file is missing.
    int SelectedEntryFile(int page, std::string& path);
    void DeleteDocument(int page);
    void OpenTestWindow(const std::string& file);
    void OpenGradebookWindow(const std::string& file);
    void OpenReportWindow(const std::string& file, int entry);
    void OpenPlannerWindow(const std::string& file, int entry);
    // "Print Day" and "Print Month" of the planner: the "Lesson Plan" report opened on the
    // planner's days in place of the planner.
    void PrintLessonPlan(const lessons::TPlannerPrintRequest& request);
    void ReloadGradedExams();
    data::TestData* GradedExams() const { return gradedExams_.get(); }
    // ---- on-line exams (main_window_exams.cpp) ----
    void BitBtn1Click();
    void PostExamClick();
    void OpenGradedExams();

    // ---- hand-off to the big windows (main_window_handoff.cpp) ----
    // New of each kind: the big window starts an empty document in place of the main window.
    void StartNewTestEditing();
    void StartNewClass(bool askClassQuestions);
    void StartNewReport();
    void StartNewPlanner();
    void HideMainWindow();
    // A big window closed: the main window shows again with its page refreshed.
    void ShowMainWindowAgain();

    // ---- look-out bar, links, exit ----
    void LookOutItemClick(int folder, int item);
    void OpenAccountMenu();
    void ShowAccountForm();
    void ShowBackupPage();
    void FormCloseQuery(bool& canClose);
    void FormClose();

    // The server labels (and a page a server command asked for) after the data layer changed
    // them.
    void ApplyServerLabels();

    // ---- backup and restore (main_window_backup.cpp) ----
    void BuildBackupPage();
    std::string BackupNameText() const;
    void StartBackupButtonClick();
    void BackupToDiskClick();
    void RestoreButtonClick();
    void RestoreFromDiskClick();
    void RetrieveServerBackup(int32_t number);
    // The restore window filled from the manifest in TRANSFER, shown modally.
    void ShowRestoreWindow(bool fromDisk);

    // ---- save-on-server mode (save_on_server.cpp) ----
    void SaveOnlyToServerClick();
    // Sets the check box without running its click.
    void SetSaveOnlyToServerQuietly(bool checked);
    void UiURL2Click();
    // Run by the close check: false keeps the program open.
    bool UploadOnClose();

    // ---- server commands (main_window_server.cpp) ----
    void BindServerCommands();
    void UiSpeedButton1Click();
    void Button1Click();
    // The class file of the gradebook selected on the Class/Gradebook page; false (after its
    // message) when none is selected or its file is missing.
    bool SelectedGradebookFile(std::string& path, std::string& name);
    void SendGradebookInfo(const std::string& classFile);
    void Button3Click();
    void UiSpeedButton2Click();
    void UiSpeedButton3Click();

    // ---- on-line enrolment (main_window_enrolment.cpp) ----
    // "Check for new students who enrolled": fetches the enrolments since the last fetch and
    // shows the enrolment form when any are stored.
    void Button2Click();

    // ---- file sharing (file_sharing.cpp) ----
    void SendFileToServer(int page);
    void SendFileToTeacher(const std::string& file, const std::string& displayName, int kind);
    void RetrieveSharedFiles();
    // Set by "List Files Sent By Others": the list comes without the question.
    bool SharedFilesAsked = false;

private:
    // The named members a document page's controls are kept in.
    struct TPageControls {
        fw::TComboBox*& Filter;
        fw::TListBox*& List;
        fw::TButton*& New;
        fw::TButton*& Browse;
        fw::TBitBtn*& Open;
        fw::TButton*& Delete;
    };
    void BuildPages();
    void BuildDocumentPage(int page, const char* label, const char* prefix, data::FileIoObj& index, const char* ext,
                           const char* openName, TPageControls named);
    void BuildLookOutBar();
    void RunDocumentFilter(int page);

    TDocumentPage docPages_[kMainPageCount];
    std::vector<int> entryMap_;
    std::unique_ptr<data::TestData> gradedExams_;
    bool firstShow_ = true;
    bool showing_ = false;  // FormShow runs: the window counts as visible
};

extern TTheMainForm* TheMainForm;

}  // namespace shell
