// The enrolment form: the stored enrollees, the registration view, and writing the accepted
// ones into their class files.
#include "gradebook/enroll_form.h"

#include <memory>

#include "controls/controller.h"
#include "controls/splitter.h"
#include "data/class_file.h"
#include "data/common_helpers.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/server_replies.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/page_controls.h"
#include "grid/datagrid/data_grid.h"

namespace gradebook {

TEnroll* Enroll = nullptr;

TEnroll::TEnroll(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("Enroll");
    SetCaption("Select Students to Enroll");
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(600);
    SetClientHeight(380);
    // The splitter and notebook controls find their controller among the form's components.
    new controls::TUiController(this);
    UiSplitter1 = Place<controls::TUiSplitter>(this, this, "UiSplitter1", "", 8, 8, 584, 300);
    UiSplitter1->SetPosition(250);
    EnrollLB = Place<fw::TCheckListBox>(this, UiSplitter1->Section(0), "EnrollLB", "", 0, 0, 250, 300);
    EnrollLB->SetAlign(fw::TAlign::alClient);
    gdGrid1 = Place<grid::TgdGrid>(this, UiSplitter1->Section(1), "gdGrid1", "", 0, 0, 330, 300);
    gdGrid1->SetAlign(fw::TAlign::alClient);
    SetUpPageGrid(*gdGrid1);
    gdGrid1->SetHeadingOn(false);
    Label1 = Place<fw::TLabel>(this, this, "Label1", "Double Click a Student to see Registration", 8, 314, 300, 16);
    Button1 = Place<fw::TButton>(this, this, "Button1", "Enroll Selected Students", 8, 340, 180, 28);
    Button2 = Place<fw::TButton>(this, this, "Button2", "Cancel", 196, 340, 100, 28);
    Button3 = Place<fw::TButton>(this, this, "Button3", "Delete Stored List", 304, 340, 150, 28);

    gdGrid1->OnCellLoaded = [this](fw::TObject*, int32_t c, int32_t r, grid::TgdVariant& v) { gdGrid1CellLoaded(c, r, v); };
    Button1->OnClick = [this](fw::TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](fw::TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](fw::TObject* s) { Button3Click(s); };
    // A click shows the registration as a double click does.
    EnrollLB->OnClick = [this](fw::TObject* s) { EnrollLBDblClick(s); };
    EnrollLB->OnDblClick = [this](fw::TObject* s) { EnrollLBDblClick(s); };
}

void TEnroll::LoadClassList() {
    classes_.clear();
    if (!data::SetupFile) return;
    // One class object serves every file in turn.
    std::unique_ptr<data::gradebooktype> cls = data::NewClassObject();
    const int count = data::IndexEntryCount(data::GbooksIndex);
    for (int k = 1; k <= count; ++k) {
        std::string file, comment, name;
        data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
        const std::string path = fw::ResolvePathNoCase(file);
        if (file.empty() || !fw::FileExists(path)) continue;
        try {
            data::TMemIniFile store(path);
            data::LoadClassFile(*cls, store);
        } catch (const fw::Exception&) {
            continue;
        }
        classes_.push_back(TEnrolClass{fw::IntToStr(cls->IDNOC), path, name, cls->StudentFieldNames});
    }
}

bool TEnroll::LoadEnrollees() {
    LoadClassList();
    enrollees_ = ReadEnrolmentFile(data::TempEnrolmentPath()).Records;
    EnrollLB->Items().Clear();
    for (const TEnrollee& e : enrollees_) EnrollLB->Items().Add(e.ListText());
    shown_ = shownClass_ = -1;
    gdGrid1->SetRows(0);
    if (enrollees_.empty()) {
        fw::ShowMessage("Sorry, there is no one to enroll.");
        return false;
    }
    EnrollLB->SetItemIndex(0);
    ShowEnrollee(0);
    return true;
}

int TEnroll::FindClassByNumber(const std::string& number) const {
    int found = -1;
    for (size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i].Number == number) found = static_cast<int>(i);
    return found;
}

void TEnroll::ShowEnrollee(int n) {
    if (n < 0 || n >= static_cast<int>(enrollees_.size())) return;
    shown_ = n;
    const TEnrollee& e = enrollees_[static_cast<size_t>(n)];
    shownClass_ = FindClassByNumber(e.ClassNumber);
    size_t rows = e.Values.size() + 1;
    if (shownClass_ >= 0) {
        const size_t fields = classes_[static_cast<size_t>(shownClass_)].FieldNames.size();
        if (fields < e.Values.size()) rows = fields + 1;
    }
    grid::TgdGrid& g = *gdGrid1;
    g.SetFixedColCount(0);
    g.SetCols(2);
    g.SetRows(static_cast<int32_t>(rows));
    g.SetFixedColCount(1);
    g.GetCol(1)->SetReadOnly(true);
    g.GetCol(2)->SetReadOnly(true);
    g.GetCol(1)->SetWidth(130);
    g.GetCol(1)->SetColor(fw::cl3DLight);
    g.GetCol(2)->SetWidth(180);
    g.Invalidate();
}

std::string TEnroll::CellText(int col, int row) const {
    if (shown_ < 0 || row < 1) return "";
    const TEnrollee& e = enrollees_[static_cast<size_t>(shown_)];
    const TEnrolClass* c = shownClass_ >= 0 ? &classes_[static_cast<size_t>(shownClass_)] : nullptr;
    if (col == 1) {
        if (row == 1) return "Class Name";
        if (!c) return "Class N/A";
        const size_t f = static_cast<size_t>(row - 2);
        return f < c->FieldNames.size() ? c->FieldNames[f] : "";
    }
    if (col == 2) {
        if (row == 1) return c ? c->Name : "Class N/A";
        const size_t v = static_cast<size_t>(row - 2);
        return v < e.Values.size() ? e.Values[v] : "";
    }
    return "";
}

void TEnroll::gdGrid1CellLoaded(int32_t col, int32_t row, grid::TgdVariant& value) {
    value = grid::TgdVariant(CellText(col, row));
}

void TEnroll::EnrollLBDblClick(fw::TObject*) {
    const int i = EnrollLB->ItemIndex();
    if (i >= 0) ShowEnrollee(i);
}

void TEnroll::Button1Click(fw::TObject*) {
    std::vector<std::string> enrolledClasses;
    std::vector<TEnrollee> written;
    for (int i = 0; i < EnrollLB->Items().Count() && static_cast<size_t>(i) < enrollees_.size(); ++i) {
        if (!EnrollLB->Checked(i)) continue;
        const TEnrollee& e = enrollees_[static_cast<size_t>(i)];
        const int k = FindClassByNumber(e.ClassNumber);
        if (k < 0) {
            fw::ShowMessage("Could not enroll " + e.Line1 + "; the class was not found on disk.");
            continue;
        }
        const TEnrolClass& c = classes_[static_cast<size_t>(k)];
        if (!fw::FileExists(c.File)) {
            fw::ShowMessage("Could not find class file on disk [" + c.File + "]");
            continue;
        }
        if (data::ClassOpenInGradebook(c.File)) {
            fw::ShowMessage(data::OpenInGradebookText("enroll " + e.Line1, c.Name, "check for new students again"));
            continue;
        }
        if (!AppendEnrolleeToClassFile(c.File, e.Values)) continue;
        written.push_back(e);
        bool listed = false;
        for (const std::string& name : enrolledClasses) listed = listed || name == c.Name;
        if (!listed) enrolledClasses.push_back(c.Name);
    }
    // What was written leaves the stored file, so the next fetch does not offer it again.
    if (!DropEnrolmentRecords(data::TempEnrolmentPath(), written))
        fw::ShowMessage("Error trying to save data to " + data::TempEnrolmentPath());
    if (!written.empty()) {
        fw::ShowMessage("Enrollees have been automatically added to your gradebook.");
        fw::ShowMessage("For enrollees to access your site, Tallibar will now send ONLY THE NEW STUDENTS their "
                        "passwords.  It is suggested that you change the message if you like but not the class "
                        "settings.");
        if (GradebookPorts().SendEnrolledPasswords) GradebookPorts().SendEnrolledPasswords(enrolledClasses);
    }
    SetModalResult(fw::mrOk);
}

void TEnroll::Button2Click(fw::TObject*) { SetModalResult(fw::mrCancel); }

void TEnroll::Button3Click(fw::TObject*) {
    if (!data::AskYesNo("Are you sure you want to delete your stored enrollee file?  This will delete all of the "
                        "enrollees listed above."))
        return;
    fw::DeleteFile(data::TempEnrolmentPath());
    fw::ShowMessage("Enrollees have been deleted.");
    SetModalResult(fw::mrOk);
}

}  // namespace gradebook
