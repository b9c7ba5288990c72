// The driver editor: its controls, choosing or starting a driver, the item list and the field
// setup of the selected item, and saving the driver into its ".IO" file and the DRIVERS index.
#include "reports/driver_setup.h"

#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/ini_store.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "reports/driver_file.h"
#include "reports/form_parts.h"
#include "reports/object_editors.h"

namespace reports {

TDriverSetup* DriverSetup = nullptr;

namespace {

constexpr const char* kNewFileLine = "New File. . .";

// A named control at its bounds with its caption.
template <class T>
T* Place(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, const std::string& caption, int l,
         int t, int w, int h) {
    T* x = Make<T>(owner, parent, name, l, t, w, h);
    if (!caption.empty()) x->SetCaption(caption);
    return x;
}

void SetLines(fw::TStrings& items, const std::vector<std::string>& lines) {
    items.Clear();
    for (const std::string& l : lines) items.Add(l);
}

std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back(fw::IntToStr(i));
    return lines;
}

// A stored fill is shown as its choice; a blank reads "Space".
std::string ShowFillChoice(const std::string& stored) { return stored == " " ? "Space" : ShowSeparatorChoice(stored); }

std::string TrimmedText(fw::TComboBox& box) {
    std::string text = box.Text();
    data::TrimTrailingBlanks(text);
    return text;
}

}  // namespace

TDriverSetup::TDriverSetup(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("DriverSetup");
    SetCaption("Import/Export Class Data Driver Setup");
    SetClientWidth(652);
    SetClientHeight(500);
    SetPosition(fw::TPosition::poScreenCenter);
    CreateControls();
    // Created with the window: the skip counts and sizes the lists offer; no class yet.
    SetLines(NumLinesSkip->Items(), Numbers(1, 50));
    SetLines(MaxSizeLB->Items(), Numbers(1, 100));
    MaxSizeLB->SetText("0");
}

TDriverSetup::~TDriverSetup() = default;

void TDriverSetup::SetClassObject(std::unique_ptr<data::gradebooktype> cls) {
    classObject_ = std::move(cls);
    classDocument_ = data::TDocumentFile();
}

void TDriverSetup::CreateControls() {
    DriverType = Place<fw::TRadioGroup>(this, this, "DriverType", "Driver Type", 8, 4, 420, 44);
    DriverType->SetColumns(3);
    SetLines(DriverType->Items(), {"Import", "Export", "Import/Export"});
    DriverType->SetItemIndex(2);
    MakeLabel(this, this, "Name of Driver:", 440, 8);
    NameOfDriver = Place<fw::TEdit>(this, this, "NameOfDriver", "", 440, 24, 204, 22);

    MakeLabel(this, this, "Data categories:", 8, 56);
    DataCategories = Place<fw::TComboBox>(this, this, "DataCategories", "", 8, 72, 190, 22);
    DataCategories->SetStyle(fw::TComboBoxStyle::csDropDownList);
    MakeLabel(this, this, "Select data types to add:", 8, 100);
    DataLB = Place<fw::TListBox>(this, this, "DataLB", "", 8, 116, 190, 220);
    AddDataType = Place<fw::TButton>(this, this, "AddDataType", "--->>", 206, 170, 60, 25);
    RemoveDataType = Place<fw::TButton>(this, this, "RemoveDataType", "<<---", 206, 204, 60, 25);
    AddNewStudField = Place<fw::TButton>(this, this, "AddNewStudField", "Add a New Student Field", 8, 342, 190, 25);

    MakeLabel(this, this, "File Structure:", 274, 56);
    Label8 = Place<fw::TLabel>(this, this, "Label8", "", 274, 100, 160, 16);
    FileLB = Place<fw::TListBox>(this, this, "FileLB", "", 274, 116, 160, 220);
    MoveFieldLBUp = Place<fw::TButton>(this, this, "MoveFieldLBUp", "Up", 274, 342, 76, 25);
    MoveFieldLBDown = Place<fw::TButton>(this, this, "MoveFieldLBDown", "Down", 358, 342, 76, 25);

    FieldSetup = Place<fw::TGroupBox>(this, this, "FieldSetup", " Field Setup ", 442, 56, 202, 282);
    FixedField = Place<fw::TCheckBox>(this, FieldSetup, "FixedField", "Fixed Field", 10, 22, 120, 20);
    MaxSize = Place<fw::TCheckBox>(this, FieldSetup, "MaxSize", "Maximum Size:", 10, 48, 110, 20);
    MaxSizeLB = Place<fw::TComboBox>(this, FieldSetup, "MaxSizeLB", "", 124, 48, 66, 22);
    MakeLabel(this, FieldSetup, "Justification:", 10, 80);
    JustLB = Place<fw::TComboBox>(this, FieldSetup, "JustLB", "", 10, 96, 120, 22);
    JustLB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    SetLines(JustLB->Items(), {"None", "Left", "Center", "Right"});
    EncloseChar = Place<fw::TCheckBox>(this, FieldSetup, "EncloseChar", "Enclose Char:", 10, 130, 110, 20);
    EncloseCharLB = Place<fw::TComboBox>(this, FieldSetup, "EncloseCharLB", "", 124, 130, 66, 22);
    SetLines(EncloseCharLB->Items(), {"\"", "'"});
    FollowField = Place<fw::TCheckBox>(this, FieldSetup, "FollowField", "Follow Field:", 10, 162, 110, 20);
    FollowFieldLB = Place<fw::TComboBox>(this, FieldSetup, "FollowFieldLB", "", 124, 162, 66, 22);
    SetLines(FollowFieldLB->Items(), {",", "CR/LF", "CR", "LF", "Tab"});
    MakeLabel(this, FieldSetup, "Fill char to use:", 10, 198);
    FillCharLB = Place<fw::TComboBox>(this, FieldSetup, "FillCharLB", "", 10, 214, 120, 22);
    SetLines(FillCharLB->Items(), {"Space", "Null"});

    Options = Place<fw::TGroupBox>(this, this, "Options", "Options", 442, 56, 202, 90);
    MakeLabel(this, Options, "# of Lines To Skip:", 10, 26);
    NumLinesSkip = Place<fw::TComboBox>(this, Options, "NumLinesSkip", "", 10, 44, 80, 22);
    Options->SetVisible(false);

    TellUser = Place<fw::TCheckBox>(this, this, "TellUser", "Tell User Following Message:", 8, 376, 260, 20);
    TellUserMemo = Place<fw::TMemo>(this, this, "TellUserMemo", "", 8, 398, 426, 90);
    OkButton = Place<fw::TButton>(this, this, "OkButton", "&OK", 470, 462, 80, 25);
    OkButton->SetDefault(true);
    CancelButton = Place<fw::TButton>(this, this, "CancelButton", "&Cancel", 562, 462, 80, 25);
    CancelButton->SetCancel(true);  // Esc cancels like the button, without the question
    OpenDialog = new fw::TOpenDialog(this);
    SaveDialog = new fw::TSaveDialog(this);

    DataCategories->OnChange = [this](fw::TObject* s) { DataCategoriesChange(s); };
    AddDataType->OnClick = [this](fw::TObject* s) { AddDataTypeClick(s); };
    DataLB->OnDblClick = [this](fw::TObject* s) { AddDataTypeClick(s); };
    RemoveDataType->OnClick = [this](fw::TObject* s) { RemoveDataTypeClick(s); };
    FileLB->OnClick = [this](fw::TObject* s) { FileLBClick(s); };
    MoveFieldLBUp->OnClick = [this](fw::TObject* s) { MoveFieldLBUpClick(s); };
    MoveFieldLBDown->OnClick = [this](fw::TObject* s) { MoveFieldLBDownClick(s); };
    AddNewStudField->OnClick = [this](fw::TObject* s) { AddNewStudFieldClick(s); };
    OkButton->OnClick = [this](fw::TObject* s) { OkButtonClick(s); };
    CancelButton->OnClick = [this](fw::TObject* s) { CancelButtonClick(s); };
    for (fw::TCheckBox* box : {FixedField, MaxSize, EncloseChar, FollowField})
        box->OnClick = [this](fw::TObject*) { UpdateFieldSetupControls(); };
    OnCloseQuery = [this](fw::TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

int TDriverSetup::EditDrivers() {
    FileLB->Items().Clear();
    NameOfDriver->SetText("");
    Fields.clear();
    if (!ChooseOrCreateDriver()) return fw::mrCancel;
    // The item on show is the current one, so what the teacher changes in its setup before
    // clicking any line is kept rather than dropped at the next add, click or OK.
    CurrentItem = FileLB->Items().Count() > 0 ? 0 : -1;
    if (FileLB->Items().Count() > 0) FileLB->SetItemIndex(0);
    ShowFieldSetup(0);
    SetLines(DataCategories->Items(), {std::begin(kDriverCategories), std::end(kDriverCategories)});
    DataCategories->SetItemIndex(0);
    DataCategoriesChange(DataCategories);
    closingByButton_ = false;
    return ShowModal();
}

bool TDriverSetup::ChooseOrCreateDriver() {
    const int count = data::IndexEntryCount(data::DriversIndex);
    if (count == 0) {
        StartNewDriver();
        return true;
    }
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        std::string file, comment, name;
        data::GetIndexEntry(data::DriversIndex, i, file, comment, name);
        names.push_back(name);
    }
    data::ISelectReportDialog* chooser = data::SelectReportDialog();
    int line = -1;
    const int result = chooser ? chooser->ShowModal("Select File", names, true, line) : fw::mrCancel;
    if (result == fw::mrYes) {
        StartNewDriver();
        return true;
    }
    if (result != fw::mrOk || line < 0 || line >= count) return false;
    NewDriver = false;
    IndexEntry = line + 1;
    std::string file, comment, name;
    data::GetIndexEntry(data::DriversIndex, IndexEntry, file, comment, name);
    data::CurrentDriverFile = file;
    LoadDriver();
    NameOfDriver->SetText(DriverName);
    DriverType->SetItemIndex(DriverTypeIndex(comment));
    return true;
}

void TDriverSetup::StartNewDriver() {
    damaged_.Forget();
    NewDriver = true;
    IndexEntry = -1;
    data::CurrentDriverFile = data::kUnnamedDriver;
    Fields.assign(1, DefaultDriverItem());
    FileLB->Items().Clear();
    FileLB->Items().Add(kDefaultItemName);
    NameOfDriver->SetText("");
    DriverType->SetItemIndex(2);
    NoteFlag = false;
    Note.clear();
    TellUser->SetChecked(false);
    TellUserMemo->Lines().Clear();
}

void TDriverSetup::AddFileLine(const std::string& itemName) { FileLB->Items().Add(DriverItemLine(itemName)); }

void TDriverSetup::LoadDriver() {
    Fields.clear();
    FileLB->Items().Clear();
    TDriverFile driver;
    damaged_.Forget();
    // Reading never writes: the driver file changes only when the teacher saves the driver.
    try {
        auto store = data::TMemIniFile2::OpenForReading(data::CurrentDriverFile);
        const std::string file = store->FileName();
        std::string bytes;
        const bool present = fw::FileExists(file);
        if (present) {
            if (!fw::ReadFileBytes(file, bytes)) throw fw::EFOpenError("Cannot open file \"" + file + "\"");
            // The bytes held as the original are the bytes read.
            store->LoadFromText(bytes);
        }
        ReadDriverFile(*store, driver);
        // A driver that reads short says so and keeps its original beside it at the first save.
        const data::TDocumentCheck check =
            present ? data::CheckDocument(data::TDocumentKind::dkDriver, *store) : data::TDocumentCheck();
        damaged_.HoldWhenDamaged(data::TDocumentKind::dkDriver, file, std::move(bytes), check);
    } catch (const fw::Exception&) {
        fw::ShowMessage("Could not access file: [" + data::CurrentDriverFile + "]");
    }
    DriverName = driver.DN;
    TellUser->SetChecked(driver.TUSER);
    data::SetMemoText(*TellUserMemo, driver.TUSERM);
    NoteFlag = driver.TUSER;
    Note = driver.TUSERM;
    Fields = std::move(driver.Fields);
    if (classObject_) TDriverEngine::AddDriverStudentFields(*classObject_, Fields);
    for (const FieldR& f : Fields) AddFileLine(f.FN);
}

bool TDriverSetup::SaveDriver() {
    data::MakeUniqueFileName(data::DriversIndex, data::CurrentDriverFile, DriverName, data::kUnnamedDriver, ".IO");
    if (data::CurrentDriverFile == data::kUnnamedDriver) {
        fw::ShowMessage("Sorry, no free file name for a new driver was found in the DRIVERS folder.  "
                        "Your driver was not saved.");
        return false;
    }
    TDriverFile driver;
    driver.TUSER = TellUser->Checked();
    // The note is read through the same buffer as the object editors' texts: 48,999
    // characters at most.
    driver.TUSERM = data::MemoBufferText(TellUserMemo->Text()).substr(0, kMaxObjectText);
    driver.FTYPE = DriverTypeWord(DriverType->ItemIndex());
    driver.DN = DriverName;
    driver.Fields = Fields;
    // The file first, so an index entry only ever names a driver that was written. It is
    // updated in place: an item deleted since stays past NF, which alone bounds the reading.
    try {
        auto store = data::TMemIniFile2::Create(data::CurrentDriverFile);
        if (!store) return false;
        // The damaged original the driver was read from is kept beside it before it is replaced.
        if (!damaged_.KeepBeforeReplacing(store->FileName())) return false;
        WriteDriverFile(*store, driver);
        const std::string file = store->FileName();
        data::TMemIniFile2::SaveAndFree(store);
        damaged_.Written(data::TDocumentKind::dkDriver, file);
    } catch (const fw::Exception&) {
        fw::ShowMessage(data::SaveFailureText("Could not access file: [" + data::CurrentDriverFile + "]"));
        return false;
    }
    if (NewDriver) {
        data::AddCurrentToIndex(data::DriversIndex, DriverName, driver.FTYPE);
        IndexEntry = data::IndexEntryCount(data::DriversIndex);
        NewDriver = false;
    } else {
        data::SetIndexEntryFromCurrent(data::DriversIndex, IndexEntry, DriverName, driver.FTYPE);
    }
    NoteFlag = driver.TUSER;
    Note = driver.TUSERM;
    return true;
}

void TDriverSetup::DataCategoriesChange(fw::TObject*) {
    FillDataList();
    AddNewStudField->SetVisible(DataCategories->ItemIndex() == 0);
}

void TDriverSetup::FillDataList() { SetLines(DataLB->Items(), DriverCategoryItems(DataCategories->ItemIndex(), classObject_.get())); }

void TDriverSetup::ShowFieldSetup(int n) {
    if (n < 0 || n >= static_cast<int>(Fields.size())) return;
    const FieldR& f = Fields[static_cast<size_t>(n)];
    const bool skip = f.FN == kItemSkipLine;
    const bool hidden = DriverItemHidesSetup(f.FN);
    FieldSetup->SetVisible(!hidden && !skip);
    Options->SetVisible(skip);
    NumLinesSkip->SetText(fw::IntToStr(f.SL));
    FixedField->SetChecked(f.FFF);
    MaxSize->SetChecked(f.UMS);
    MaxSizeLB->SetText(fw::IntToStr(f.MS));
    JustLB->SetItemIndex(f.J >= 1 && f.J <= 3 ? f.J : 0);
    EncloseChar->SetChecked(f.UEC);
    EncloseCharLB->SetText(ShowSeparatorChoice(f.EC));
    FollowField->SetChecked(f.UFF);
    FollowFieldLB->SetText(ShowSeparatorChoice(f.FF));
    FillCharLB->SetText(ShowFillChoice(f.TFC));
    UpdateFieldSetupControls();
    Label8->SetCaption(DriverItemCategory(f.FN));
}

void TDriverSetup::StoreFieldSetup() {
    FieldR scratch;
    FieldR& f = CurrentItem >= 0 && CurrentItem < static_cast<int>(Fields.size())
                    ? Fields[static_cast<size_t>(CurrentItem)]
                    : scratch;
    f.SL = data::SafeStrToInt(NumLinesSkip->Text());
    f.FFF = FixedField->Checked();
    f.UMS = MaxSize->Checked() && !f.FFF;
    f.MS = data::SafeStrToInt(MaxSizeLB->Text());
    const int just = JustLB->ItemIndex();
    f.J = just >= 1 && just <= 3 ? just : 0;
    f.UEC = EncloseChar->Checked();
    f.EC = TrimmedText(*EncloseCharLB);
    f.UFF = FollowField->Checked();
    const std::string separator = TrimmedText(*FollowFieldLB);
    f.FF = StoreSeparatorChoice(separator);
    const std::string fill = TrimmedText(*FillCharLB);
    f.TFC = StoreFillChoice(fill);
    EncloseCharLB->SetText(f.EC);
    FollowFieldLB->SetText(separator);
    FillCharLB->SetText(fill);
}

void TDriverSetup::UpdateFieldSetupControls() {
    if (FixedField->Checked()) {
        MaxSize->SetVisible(false);
        MaxSizeLB->SetEnabled(true);
        MaxSizeLB->SetTop(FixedField->Top());
    } else {
        MaxSize->SetVisible(true);
        MaxSizeLB->SetEnabled(MaxSize->Checked());
        MaxSizeLB->SetTop(MaxSize->Top());
    }
    EncloseCharLB->SetEnabled(EncloseChar->Checked());
    FollowFieldLB->SetEnabled(FollowField->Checked());
}

void TDriverSetup::AddDataTypeClick(fw::TObject*) {
    const int line = DataLB->ItemIndex();
    if (line < 0) return;
    StoreFieldSetup();
    CurrentItem = -1;
    const int category = DataCategories->ItemIndex();
    FieldR f = Fields.empty() ? DefaultDriverItem() : Fields[0];
    f.FN = std::string(kDriverCategories[category]) + ":" + DataLB->Items()[line];
    f.KEY = DriverItemTag(category, line, classObject_.get());
    Fields.push_back(f);
    AddFileLine(f.FN);
    CurrentItem = FileLB->Items().Count() - 1;
    FileLB->SetItemIndex(CurrentItem);
    ShowFieldSetup(CurrentItem);
}

void TDriverSetup::FileLBClick(fw::TObject*) {
    StoreFieldSetup();
    CurrentItem = FileLB->ItemIndex();
    ShowFieldSetup(CurrentItem);
}

bool TDriverSetup::CheckMovableItem() {
    const int line = FileLB->ItemIndex();
    if (line < 0) {
        fw::ShowMessage("No file structure item selected.");
        return false;
    }
    if (line == 0) {
        fw::ShowMessage("Sorry, you may not remove the default settings field");
        return false;
    }
    return true;
}

void TDriverSetup::RemoveDataTypeClick(fw::TObject*) {
    if (!CheckMovableItem()) return;
    const int line = FileLB->ItemIndex();
    Fields.erase(Fields.begin() + line);
    FileLB->Items().Delete(line);
    // The default item shown after a removal is the current one, as at opening.
    CurrentItem = 0;
    FileLB->SetItemIndex(0);
    ShowFieldSetup(0);
}

void TDriverSetup::MoveFieldLBUpClick(fw::TObject*) {
    StoreFieldSetup();
    if (!CheckMovableItem()) return;
    const int line = FileLB->ItemIndex();
    if (line == 1) {
        fw::ShowMessage("Sorry, cannot move above default settings.");
        return;
    }
    std::swap(Fields[static_cast<size_t>(line)], Fields[static_cast<size_t>(line - 1)]);
    FileLB->Items().Exchange(line, line - 1);
    FileLB->SetItemIndex(line - 1);
    CurrentItem = line - 1;
    ShowFieldSetup(CurrentItem);
}

void TDriverSetup::MoveFieldLBDownClick(fw::TObject*) {
    StoreFieldSetup();
    if (!CheckMovableItem()) return;
    const int line = FileLB->ItemIndex();
    if (line >= FileLB->Items().Count() - 1) {
        fw::ShowMessage("Sorry, cannot move below.");
        return;
    }
    std::swap(Fields[static_cast<size_t>(line)], Fields[static_cast<size_t>(line + 1)]);
    FileLB->Items().Exchange(line, line + 1);
    FileLB->SetItemIndex(line + 1);
    CurrentItem = line + 1;
    ShowFieldSetup(CurrentItem);
}

void TDriverSetup::AddNewStudFieldClick(fw::TObject*) {
    std::string name;
    if (!fw::InputQuery("New Student Field", "Type the name of the new student field to add:", name)) return;
    if (!classObject_) SetClassObject(data::NewClassObject());
    data::AddStudentField(*classObject_, name);
    FillDataList();
}

void TDriverSetup::OkButtonClick(fw::TObject*) {
    StoreFieldSetup();
    std::string name = NameOfDriver->Text();
    data::TrimTrailingBlanks(name);
    if (name.empty()) {
        fw::ShowMessage("Please give the driver a name.");
        NameOfDriver->SetFocus();
        return;
    }
    if (NewDriver && data::FindIndexEntryByName(data::DriversIndex, name) != -1) {
        fw::ShowMessage("The driver name you selected is already in use.  Please change the driver name.");
        NameOfDriver->SetFocus();
        return;
    }
    DriverName = name;
    if (!SaveDriver()) return;  // the editor stays open with the teacher's work
    closingByButton_ = true;
    SetModalResult(fw::mrOk);
}

void TDriverSetup::CancelButtonClick(fw::TObject*) {
    closingByButton_ = true;
    SetModalResult(fw::mrCancel);
}

void TDriverSetup::FormCloseQuery(fw::TObject*, bool& canClose) {
    if (closingByButton_) {
        closingByButton_ = false;
        return;
    }
    canClose = data::AskYesNo("Are you sure you want to abort any changes made to this file?");
}

}  // namespace reports
