// The main window's creation: its notebook pages and their controls, the look-out bar, the
// settings applied at creation and at every show, the page refresh and the Logon Info page.
#include "shell/main_window.h"

#include "controls/controller.h"
#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "controls/speed_button.h"
#include "controls/url_label.h"
#include "controls/version_info.h"
#include "data/common_helpers.h"
#include "data/graded_exams.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/captions.h"
#include "framework/core/datetime.h"
#include "framework/core/pascal.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/font.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"

namespace shell {

TTheMainForm* TheMainForm = nullptr;

namespace {

constexpr const char* kProductName = "Tallibar";
constexpr const char* kVersionText = "1.72";
constexpr const char* kReleaseDate = "10-09-2000";

template <class T>
T* Make(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, int x, int y, int w, int h) {
    T* c = new T(owner);
    if (!name.empty()) c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

fw::TLabel* MakeLabel(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name,
                      const std::string& caption, int x, int y) {
    auto* l = new fw::TLabel(owner);
    if (!name.empty()) l->SetName(name);
    l->SetParent(parent);
    l->SetLeft(x);
    l->SetTop(y);
    l->SetCaption(caption);
    return l;
}

controls::TUiURL* MakeLink(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name,
                           const std::string& caption, int x, int y) {
    auto* u = new controls::TUiURL(owner);
    u->SetName(name);
    u->SetParent(parent);
    u->SetLeft(x);
    u->SetTop(y);
    u->SetCaption(caption);
    return u;
}

controls::TUiSpeedButton* MakeSpeedButton(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name,
                                          const std::string& caption, int x, int y, int w) {
    auto* b = Make<controls::TUiSpeedButton>(owner, parent, name, x, y, w, 25);
    b->SetCaption(caption);
    return b;
}

}  // namespace

TTheMainForm::TTheMainForm(fw::TComponent* owner) : fw::TForm(owner) {
    TheMainForm = this;
    SetName("TheMainForm");
    SetBounds(0, 0, 720, 470);
    SetPosition(fw::TPosition::poScreenCenter);
    Font()->SetName("Arial");
    Font()->SetSize(8);
    new controls::TUiController(this);
    BuildLookOutBar();
    BuildPages();
    UtBrowser1 = new controls::TUtBrowser(this);
    UtBrowser1->SetName("UtBrowser1");
    OnShow = [this](fw::TObject*) { FormShow(); };
    OnCloseQuery = [this](fw::TObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](fw::TObject*, fw::TCloseAction&) { FormClose(); };
    SetHelpContext(1);
    FormCreate();
}

TTheMainForm::~TTheMainForm() {
    if (TheMainForm == this) TheMainForm = nullptr;
}

void TTheMainForm::BuildLookOutBar() {
    UiLookOutBar1 = Make<controls::TUiLookOutBar>(this, this, "UiLookOutBar1", 0, 0, 130, 470);
    UiLookOutBar1->SetAlign(fw::TAlign::alLeft);
    struct Folder {
        const char* caption;
        std::vector<const char*> items;
    };
    const Folder folders[] = {
        {"Internet Options", {"Send Email", "Email WWW Passwords", "Logon to VAZ Uzozidi Account", "Register and Setup"}},
        {"Import/Export", {"Import", "Export", "Edit Import/Export Drivers"}},
        {"Help", {"Help Contents", "FAQ"}},
    };
    // Each item shows a large picture of its own: a badge in its folder's colour with the
    // item's initial.
    LookOutImages = new controls::TUiImageList(this, 32, 32);
    LookOutImages->SetName("LookOutImages");
    UiLookOutBar1->SetImages(LookOutImages);
    const fw::TColor badges[] = {0x00A000, 0xC08000, 0x0080C0};
    for (int f = 0; f < 3; ++f) {
        UiLookOutBar1->InsertFolder(folders[f].caption, f);
        for (int i = 0; i < static_cast<int>(folders[f].items.size()); ++i) {
            const int icon = LookOutImages->Add(controls::LookOutBadge(32, badges[f], std::string(1, folders[f].items[i][0])));
            UiLookOutBar1->InsertItem(folders[f].items[i], f, i, icon)->SetTag(controls::LookOutCommandTag(f, i));
        }
    }
    UiLookOutBar1->SetActiveFolder(0);
    // The command goes with the item, wherever the teacher dragged it.
    UiLookOutBar1->OnItemClick = [this](fw::TObject*, fw::TMouseButton, fw::TShiftState, int index) {
        int folder = UiLookOutBar1->ActiveFolder();
        if (folder < 0 || index < 0 || index >= UiLookOutBar1->GetFolder(folder)->GetItemCount()) return;
        controls::LookOutCommandOf(UiLookOutBar1->GetFolder(folder)->GetItem(index)->Tag(), folder, index);
        LookOutItemClick(folder, index);
    };

    // The hidden panel's buttons run the four "Internet Options" commands.
    HiddenPanel = Make<fw::TPanel>(this, this, "HiddenPanel", 0, 0, 10, 10);
    HiddenPanel->SetVisible(false);
    controls::TUiSpeedButton** hidden[] = {&UiSpeedButton9, &UiSpeedButton10, &UiSpeedButton11, &UiSpeedButton12};
    for (int i = 0; i < 4; ++i) {
        *hidden[i] = MakeSpeedButton(this, HiddenPanel, "UiSpeedButton" + fw::IntToStr(9 + i),
                                     folders[0].items[static_cast<size_t>(i)], 0, 0, 10);
        (*hidden[i])->OnClick = [this, i](fw::TObject*) { LookOutItemClick(0, i); };
    }
}

void TTheMainForm::BuildDocumentPage(int page, const char* label, const char* prefix, data::FileIoObj& index,
                                     const char* ext, const char* openName, TPageControls named) {
    fw::TWinControl* p = UiNotebook1->GetPage(page);
    TDocumentPage& d = docPages_[page];
    d.Index = &index;
    d.Extension = ext;
    const std::string pre = prefix;
    MakeLabel(this, p, "", label, 12, 10);
    d.Filter = Make<fw::TComboBox>(this, p, "Select" + pre + "C", 12, 28, 300, 21);
    d.List = Make<fw::TListBox>(this, p, "Select" + pre + "LB", 12, 56, 300, 300);
    d.Filter->OnChange = [this, page](fw::TObject*) { RunDocumentFilter(page); };
    d.Filter->OnClick = [this, page](fw::TObject*) { RunDocumentFilter(page); };
    d.List->OnClick = [this, page](fw::TObject*) {
        TDocumentPage& dp = docPages_[page];
        if (dp.List->ItemIndex() >= 0) dp.Delete->SetVisible(true);
    };
    d.List->OnDblClick = [this, page](fw::TObject*) { OpenDocument(page); };
    const int bx = 330;
    d.New = Make<fw::TButton>(this, p, "New" + pre, bx, 56, 100, 25);
    d.New->SetCaption("&New");
    d.Browse = Make<fw::TButton>(this, p, "Browse" + pre, bx, 88, 100, 25);
    d.Browse->SetCaption("Browse ");
    d.Open = Make<fw::TBitBtn>(this, p, openName, bx, 120, 100, 25);
    d.Open->SetCaption("OK");
    d.Delete = Make<fw::TButton>(this, p, "Delete" + pre, bx, 152, 100, 25);
    d.Delete->SetCaption("&Delete");
    d.Delete->SetVisible(false);
    d.New->OnClick = [this, page](fw::TObject*) { NewDocument(page); };
    d.Browse->OnClick = [this, page](fw::TObject*) { BrowseDocument(page); };
    d.Open->OnClick = [this, page](fw::TObject*) { OpenDocument(page); };
    d.Delete->OnClick = [this, page](fw::TObject*) { DeleteDocument(page); };
    named.Filter = d.Filter;
    named.List = d.List;
    named.New = d.New;
    named.Browse = d.Browse;
    named.Open = d.Open;
    named.Delete = d.Delete;
}

void TTheMainForm::BuildPages() {
    UiNotebook1 = Make<controls::TUiNotebook>(this, this, "UiNotebook1", 130, 0, 590, 470);
    UiNotebook1->SetAlign(fw::TAlign::alClient);
    for (const char* caption : {"Exams", "Graded Exams", "Class/Gradebook", "Reports", "Support", "Lessons/Calendar",
                                "Server/Backup", "Custom", "E-Gift", "Logon Info"})
        UiNotebook1->AddPage(caption);
    // The tabs run along the bottom edge, under the page.
    UiNotebook1->SetTabOrientation(controls::TUiTabOrientation::toBottom);
    fw::TFont tabFont;
    tabFont.SetName("Arial");
    tabFont.SetStyle({fw::TFontStyle::fsBold, fw::TFontStyle::fsItalic});
    tabFont.SetColor(fw::clMaroon);
    UiNotebook1->SetActiveTabFont(tabFont);
    UiNotebook1->SetUseActiveTabFont(true);
    UiNotebook1->OnPageChanged = [this](fw::TObject*, int) { UiNotebook1PageChanged(); };

    // Exams
    BuildDocumentPage(kPageExams, "Select Exam to Edit:", "Exam", data::TestIndex, "tst", "BitBtn2",
                      TPageControls{SelectExamC, SelectExamLB, NewExam, BrowseExam, BitBtn2, DeleteExam});
    fw::TWinControl* p = UiNotebook1->GetPage(kPageExams);
    PostExam = Make<fw::TButton>(this, p, "PostExam", 330, 200, 150, 25);
    PostExam->SetCaption("Post Test to Internet");
    UiSpeedButton4 = MakeSpeedButton(this, p, "UiSpeedButton4", "E-Mail File", 330, 232, 100);
    ImportExam = Make<fw::TButton>(this, p, "ImportExam", 330, 264, 230, 25);
    ImportExam->SetCaption("Import Exam from Word to Tallibar Exam");
    ImportExam->OnClick = [this](fw::TObject*) { ImportExamClick(); };
    OldVersion = MakeLink(this, p, "OldVersion", "This version of Tallibar is old.  Click here to download the latest!",
                          12, 370);
    OldVersion->SetVisible(false);
    OnlineAccess = MakeLabel(this, p, "OnlineAccess", "", 12, 390);

    // Graded Exams: no filter (kept hidden), no New, Browse or Delete.
    p = UiNotebook1->GetPage(kPageGradedExams);
    MakeLabel(this, p, "", "Select Graded Exam to Edit:", 12, 10);
    SelectGradedExamC = Make<fw::TComboBox>(this, p, "SelectGradedExamC", 12, 28, 300, 21);
    SelectGradedExamC->SetVisible(false);
    SelectGradedExamLB = Make<fw::TListBox>(this, p, "SelectGradedExamLB", 12, 56, 300, 300);
    SelectGradedExamLB->OnDblClick = [this](fw::TObject*) { OpenDocument(kPageGradedExams); };
    BitBtn4 = Make<fw::TBitBtn>(this, p, "BitBtn4", 330, 56, 100, 25);
    BitBtn4->SetCaption("OK");
    BitBtn4->OnClick = [this](fw::TObject*) { OpenDocument(kPageGradedExams); };
    BitBtn1 = Make<fw::TBitBtn>(this, p, "BitBtn1", 12, 364, 300, 25);
    BitBtn1->SetCaption("Retrieve Handed-In Exams From Internet");
    BitBtn1->OnClick = [this](fw::TObject*) { BitBtn1Click(); };
    PostExam->OnClick = [this](fw::TObject*) { PostExamClick(); };

    // Class/Gradebook
    BuildDocumentPage(kPageGradebook, "Select Gradebook to Edit:", "GBook", data::GbooksIndex, "csf", "BitBtn8",
                      TPageControls{SelectGBookC, SelectGBookLB, NewGBook, BrowseGBook, BitBtn8, DeleteGBook});
    p = UiNotebook1->GetPage(kPageGradebook);
    Button1 = Make<fw::TButton>(this, p, "Button1", 330, 200, 230, 25);
    Button1->SetCaption("Post to Internet");
    Button2 = Make<fw::TButton>(this, p, "Button2", 330, 232, 230, 25);
    Button2->SetCaption("Check for new students who enrolled");
    Button3 = Make<fw::TButton>(this, p, "Button3", 330, 264, 230, 25);
    Button3->SetCaption("Get from Internet");
    UiSpeedButton5 = MakeSpeedButton(this, p, "UiSpeedButton5", "E-Mail File", 330, 296, 100);

    // Reports
    BuildDocumentPage(kPageReports, "Select Report to Edit:", "Report", data::ReportsIndex, "rpt", "BitBtn12",
                      TPageControls{SelectReportC, SelectReportLB, NewReport, BrowseReport, BitBtn12, DeleteReport});
    UiSpeedButton6 = MakeSpeedButton(this, UiNotebook1->GetPage(kPageReports), "UiSpeedButton6", "E-Mail File", 330,
                                     200, 100);

    // Support
    p = UiNotebook1->GetPage(kPageSupport);
    MakeLabel(this, p, "", "Have a question?  You may find the answer you need at:", 12, 10);
    HomePageURL = MakeLink(this, p, "HomePageURL", "", 24, 28);
    MakeLabel(this, p, "", "You can login to your account at:", 12, 50);
    UiURL1 = MakeLink(this, p, "UiURL1", "Login to my account on-line", 24, 68);
    UiURL1->OnClick = [this](fw::TObject*) { OpenAccountMenu(); };
    ProgramCaption = MakeLabel(this, p, "ProgramCaption", "", 8, 92);
    ProgramCaption->SetAutoSize(false);
    ProgramCaption->SetBounds(8, 92, 369, 16);
    LatestVer = MakeLabel(this, p, "LatestVer", "The Latest Version Available is v", 12, 110);
    LatestVer->SetVisible(false);
    Label12 = MakeLabel(this, p, "Label12", "", 12, 128);
    auto* group = Make<fw::TGroupBox>(this, p, "GroupBox1", 8, 150, 560, 250);
    group->SetCaption(" Email a Question or Send Us Your Feature Request! ");
    MakeLabel(this, group, "", "From:", 10, 22);
    FromLabel = MakeLabel(this, group, "FromLabel", "", 70, 22);
    MakeLabel(this, group, "", "Subject:", 10, 46);
    SubjectEdit = Make<fw::TEdit>(this, group, "SubjectEdit", 70, 42, 470, 21);
    TextMemo = Make<fw::TMemo>(this, group, "TextMemo", 10, 70, 530, 140);
    UiSpeedButton1 = MakeSpeedButton(this, group, "UiSpeedButton1", "Send", 460, 216, 80);

    // Lessons/Calendar
    BuildDocumentPage(kPageLessons, "Select Lesson Planner to Edit:", "Lessons", data::LessonsIndex, "lsn", "BitBtn6",
                      TPageControls{SelectLessonsC, SelectLessonsLB, NewLessons, BrowseLessons, BitBtn6, DeleteLessons});
    UiSpeedButton7 = MakeSpeedButton(this, UiNotebook1->GetPage(kPageLessons), "UiSpeedButton7", "E-Mail File", 330,
                                     200, 100);

    // Server/Backup
    p = UiNotebook1->GetPage(kPageBackup);
    BackupMessage = MakeLabel(this, p, "BackupMessage", "", 12, 10);
    MakeLabel(this, p, "", "Backup name:", 12, 40);
    BackupName = Make<fw::TEdit>(this, p, "BackupName", 100, 36, 250, 21);
    SaveOnlyToServer = Make<fw::TCheckBox>(this, p, "SaveOnlyToServer", 12, 380, 400, 17);
    SaveOnlyToServer->SetCaption("Save all my data on server, and restore each time.");
    BuildBackupPage();

    // Custom
    p = UiNotebook1->GetPage(kPageCustom);
    MakeLabel(this, p, "", "This version is customized to:", 12, 10);
    SchoolNameC = MakeLabel(this, p, "SchoolNameC", "", 24, 28);
    SchoolNameC->Font()->SetStyle({fw::TFontStyle::fsBold});
    UiURL3 = MakeLink(this, p, "UiURL3",
                      "Click here for information on the custom edition for your school or web site!", 12, 60);
    UiURL3->SetURL(data::ProductServerBase() + "/host.htm");
    UiURL4 = MakeLink(this, p, "UiURL4", "", 12, 84);
    UiURL4->SetURL(data::ProductServerBase());
    UiSpeedButton3 = MakeSpeedButton(this, p, "UiSpeedButton3", "Retrieve Administrative Student Database List", 12,
                                     120, 300);
    UiSpeedButton8 = MakeSpeedButton(this, p, "UiSpeedButton8", "List Files Sent By Others", 12, 152, 300);

    // E-Gift
    p = UiNotebook1->GetPage(kPageEGift);
    auto* gift = MakeLabel(this, p, "", "Send an E-Gift!", 12, 10);
    gift->Font()->SetSize(12);
    gift->Font()->SetStyle({fw::TFontStyle::fsBold});
    MakeLabel(this, p, "", "Recipient's e-mail address:", 12, 44);
    EMailAddr = Make<fw::TEdit>(this, p, "EMailAddr", 12, 62, 300, 21);
    MakeLabel(this, p, "", "If you want to include a message, enter it here:", 12, 92);
    EMailMsg = Make<fw::TMemo>(this, p, "EMailMsg", 12, 110, 440, 150);
    UiSpeedButton2 = MakeSpeedButton(this, p, "UiSpeedButton2", "   Send E-Gift", 12, 270, 120);

    // Logon Info
    p = UiNotebook1->GetPage(kPageLogonInfo);
    MakeLabel(this, p, "", "You can logon to your class using the information below.", 12, 10);
    UiURL6 = MakeLink(this, p, "UiURL6", "To change your registration information, your name, your e-mail, etc, click here!",
                      12, 34);
    UiURL6->OnClick = [this](fw::TObject*) {
        ShowAccountForm();
        FlushSetupFile();
        UiNotebook1PageChanged();
    };
    auto* logon = Make<fw::TGroupBox>(this, p, "GroupBox2", 8, 64, 500, 130);
    logon->SetCaption(" To Logon To Your Class Manually:");
    MakeLabel(this, logon, "", "Open your browser to ", 10, 24);
    URL1 = MakeLink(this, logon, "URL1", "", 130, 24);
    Info1 = MakeLabel(this, logon, "Info1", "", 10, 48);
    Info2 = MakeLabel(this, logon, "Info2", "", 10, 68);
    UiURL7 = MakeLink(this, logon, "UiURL7", "If you don't mind seeing your password in the browser, click here", 10,
                      96);
    UiURL7->OnClick = [this](fw::TObject*) { OpenAccountMenu(); };
    UiNotebook1->GetPage(kPageLogonInfo)->SetPageVisible(false);
    UiNotebook1->SetPageIndex(kPageExams);
    BindServerCommands();
}

// The server address on the links and labels that show it.
void TTheMainForm::ApplyServerLabels() {
    const data::TMainWindowLabels& l = data::MainWindowLabels;
    HomePageURL->SetCaption(l.HomePageCaption);
    HomePageURL->SetURL(l.HomePageURL);
    OnlineAccess->SetCaption(l.OnlineAccess);
    Label12->SetCaption(l.Label12);
    OldVersion->SetVisible(l.OldVersionVisible);
    OldVersion->SetURL(data::ServerBase + "/dl.htm");
    LatestVer->SetCaption(l.LatestVer.empty() ? "The Latest Version Available is v" : l.LatestVer);
    LatestVer->SetVisible(l.LatestVerVisible);
    // The page a server command asks for is taken once: read before it is cleared (l is the
    // labels themselves), so the page turned to is the one asked for.
    const int page = l.NotebookPage;
    if (page > 0 && page < kMainPageCount) {
        data::MainWindowLabels.NotebookPage = 0;
        UiNotebook1->SetPageIndex(page);
    }
}

void TTheMainForm::FormCreate() {
    SchoolNameC->SetCaption("Free Public Release");
    data::SelectServer();
    ApplyServerLabels();
    ProgramCaption->SetCaption(std::string(kProductName) + " (v" + kVersionText + " released on " + kReleaseDate + ")");
    ProgramCaption->SetLeft(8);
    ProgramCaption->SetWidth(369);
    SetCaption(std::string(kProductName) + " " + "(October 2000)");
    PostExam->SetVisible(true);
    HomePageURL->SetCaption(data::ServerBase);
    HomePageURL->SetURL(data::ServerBase);
    UiURL4->SetCaption(data::ProductServerBase());
    BackupName->SetText("Backup " + fw::DateToStr(fw::Date()));
}

void TTheMainForm::FormShow() {
    showing_ = true;
    struct Lower {
        bool& flag;
        ~Lower() { flag = false; }
    } lower{showing_};
    FormCreate();
    FlushSetupFile();
    if (firstShow_) {
        firstShow_ = false;
        try {
            const int lpi = data::GlobalSetup.LPI;
            if (lpi >= 0 && lpi < UiNotebook1->GetPageCount() && UiNotebook1->GetPage(lpi)->PageVisible())
                UiNotebook1->SetPageIndex(lpi);
        } catch (...) {
        }
    }
    UiNotebook1PageChanged();
}

void TTheMainForm::FlushSetupFile() {
    data::UpdateSetupFile();
}

void TTheMainForm::UiNotebook1PageChanged() {
    UpdateLogonInfoPage(false);
    const int page = UiNotebook1->PageIndex();
    switch (page) {
        case kPageExams:
        case kPageGradebook:
        case kPageReports:
        case kPageLessons: {
            TDocumentPage& d = docPages_[page];
            FillDocumentList(*d.Index, *d.Filter, *d.Delete, -1, *d.List);
            break;
        }
        case kPageGradedExams:
            if (!gradedExams_) ReloadGradedExams();
            SelectGradedExamC->SetVisible(false);
            SelectGradedExamLB->Items().Clear();
            for (const std::string& name : gradedExams_->ListTestNames()) SelectGradedExamLB->Items().Add(name);
            break;
        case kPageSupport: {
            const int help = 2;
            if (UiLookOutBar1->GetFolderCount() > help) UiLookOutBar1->SetActiveFolder(help);
            FromLabel->SetCaption(fw::EscapeAccelerators(data::GlobalSetup.EM + " (" + data::GlobalSetup.FN + ")"));
            break;
        }
        default:
            break;
    }
}

void TTheMainForm::UpdateLogonInfoPage(bool select) {
    if (!Visible() && !showing_) return;
    controls::TUiTabPage* page = UiNotebook1->GetPage(kPageLogonInfo);
    if (data::GlobalSetup.WR) {
        page->SetPageVisible(true);
        URL1->SetCaption(data::ServerBase);
        URL1->SetURL(data::ServerBase);
        Info1->SetCaption("Your class # is " + fw::IntToStr(data::GlobalSetup.CLASSID));
        Info2->SetCaption("Your name is " + fw::EscapeAccelerators(data::GlobalSetup.WN));
        if (select) UiNotebook1->SetPageIndex(kPageLogonInfo);
    } else {
        page->SetPageVisible(false);
    }
}

}  // namespace shell
