#include "shell/share_files_form.h"
#include "shell/shell_commands.h"

#include "controls/controller.h"
#include "controls/speed_button.h"
#include "data/common_helpers.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/captions.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"

namespace shell {

TShareFilesForm* ShareFilesForm = nullptr;

namespace {

struct TKindFiles {
    data::FileIoObj* Index;
    const char* Extension;
};
TKindFiles KindFiles(int kind) {
    switch (kind) {
        case kShareExam: return {&data::TestIndex, ".TST"};
        case kShareGradebook: return {&data::GbooksIndex, ".CSF"};
        case kShareReport: return {&data::ReportsIndex, ".RPT"};
        default: return {&data::LessonsIndex, ".LSN"};
    }
}

}  // namespace

TShareFilesForm::TShareFilesForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("ShareFilesForm");
    SetCaption("Retrieve Sent Files!!");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(520);
    SetClientHeight(340);
    // The notebook and speed buttons of this library work through a controller on the form.
    new controls::TUiController(this);

    FLB = PlaceControl<fw::TCheckListBox>(this, this, "FLB", "", 8, 8, 240, 280);
    FLB->OnClick = [this](fw::TObject*) { ShowSelectedInfo(); };
    InfoGroup = PlaceControl<fw::TGroupBox>(this, this, "InfoGroup", " Information about Selected File ", 256, 8, 256, 280);
    PlaceControl<fw::TLabel>(this, InfoGroup, "", "File was sent to you by:", 10, 20, 236, 16);
    FNAME = PlaceControl<fw::TLabel>(this, InfoGroup, "FNAME", "", 20, 38, 226, 16);
    PlaceControl<fw::TLabel>(this, InfoGroup, "", "The file sender wrote this:", 10, 60, 236, 16);
    TheMsg = PlaceControl<fw::TMemo>(this, InfoGroup, "TheMsg", "", 10, 78, 236, 150);
    TheMsg->SetReadOnly(true);
    PlaceControl<fw::TLabel>(this, InfoGroup, "", "File is a:", 10, 240, 60, 16);
    FTYPE = PlaceControl<fw::TLabel>(this, InfoGroup, "FTYPE", "", 80, 240, 160, 16);

    UiSpeedButton1 = PlaceControl<controls::TUiSpeedButton>(this, this, "UiSpeedButton1",
                                                     "Retrieve Selected Files; Add to Tallibar!", 8, 300, 240, 28);
    UiSpeedButton1->OnClick = [this](fw::TObject*) { RetrieveClick(); };
    UiSpeedButton2 = PlaceControl<controls::TUiSpeedButton>(this, this, "UiSpeedButton2", "Delete All", 256, 300, 80, 28);
    UiSpeedButton2->OnClick = [this](fw::TObject*) { DeleteAllClick(); };
    UiSpeedButton3 =
        PlaceControl<controls::TUiSpeedButton>(this, this, "UiSpeedButton3", "Delete Selected Files", 340, 300, 120, 28);
    UiSpeedButton3->OnClick = [this](fw::TObject*) { DeleteSelectedClick(); };
    UiSpeedButton4 = PlaceControl<controls::TUiSpeedButton>(this, this, "UiSpeedButton4", "Close", 464, 300, 48, 28);
    UiSpeedButton4->OnClick = [this](fw::TObject*) { SetModalResult(fw::mrCancel); };
}

void TShareFilesForm::SetFiles(std::vector<TSharedFile> files) {
    Files = std::move(files);
    FLB->Items().Clear();
    for (const TSharedFile& f : Files) FLB->Items().Add(f.Title);
    if (!Files.empty()) FLB->SetItemIndex(0);
    ShowSelectedInfo();
}

void TShareFilesForm::ShowSelectedInfo() {
    const int i = FLB->ItemIndex();
    if (i < 0 || i >= static_cast<int>(Files.size())) {
        InfoGroup->SetVisible(false);
        return;
    }
    const TSharedFile& f = Files[static_cast<size_t>(i)];
    FNAME->SetCaption(fw::EscapeAccelerators(f.Sender));
    data::SetMemoText(*TheMsg, f.Message);
    FTYPE->SetCaption(SharedKindName(f.Kind));
    InfoGroup->SetVisible(true);
}

bool TShareFilesForm::RetrieveSharedFile(const std::string& file, const std::string& title, int kind, int number) {
    if (!AccountReady()) return false;
    const std::string reply = data::PostRequest(
        "FORMMODE=GETSHFILE&" + data::ServerAuthFields() + "&GETFN=" + fw::IntToStr(number), "Retrieving File", true);
    data::SaveReplyPayload(reply, file);
    if (!fw::FileExists(file)) {
        fw::ShowMessage("Could not retrieve " + title);
        return false;
    }
    // Only a document is listed: one that cannot open is said so and not registered.
    if (!TakeReceivedFile(kind, file, title)) return false;
    data::AddIndexEntry(*KindFiles(kind).Index, file, title, "");
    return true;
}

void TShareFilesForm::RetrieveClick() {
    int counts[5] = {};
    std::string fetched;
    bool anyChecked = false;
    for (int p = 0; p < FLB->Count() && p < static_cast<int>(Files.size()); ++p) {
        if (!FLB->Checked(p)) continue;
        anyChecked = true;
        const int kind = Files[static_cast<size_t>(p)].Kind;
        if (kind < kShareExam || kind > kShareLesson) continue;
        const TKindFiles k = KindFiles(kind);
        std::string file = "NONAME";
        data::MakeUniqueFileName(*k.Index, file, "SHARE", "NONAME", k.Extension);
        if (file == "NONAME") continue;
        if (!RetrieveSharedFile(file, Files[static_cast<size_t>(p)].Title, kind, p + 1)) continue;
        if (!fetched.empty()) fetched += ";";
        fetched += fw::IntToStr(p + 1);
        ++counts[kind];
    }
    if (!anyChecked) {
        fw::ShowMessage("You did not select any files.  You need to check the file to retrieve by clicking the "
                        "rectangular box on the left of the description.");
        return;
    }
    if (fetched.empty()) return;
    data::PostToServer("SHAR_DL", fetched);
    fw::ShowMessage(AddedFilesText(counts));
    SetModalResult(fw::mrOk);
}

void TShareFilesForm::DeleteAllClick() {
    data::PostToServer("SHAR_DLA", "");
    SetModalResult(fw::mrOk);
}

void TShareFilesForm::DeleteSelectedClick() {
    std::string list;
    for (int p = 0; p < FLB->Count(); ++p) {
        if (!FLB->Checked(p)) continue;
        if (!list.empty()) list += ";";
        list += fw::IntToStr(p + 1);
    }
    if (list.empty()) return;
    data::PostToServer("SHAR_DL", list);
    SetModalResult(fw::mrOk);
}

}  // namespace shell
