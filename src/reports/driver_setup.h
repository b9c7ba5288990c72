#pragma once
// TDriverSetup: the import/export driver editor, and the runs of a driver over a text file.
// The editor lets the teacher pick or create a driver, build its list of items from four
// categories, set each data item's size, enclosing character, separator and fill, and saves
// the driver as a ".IO" file registered in the DRIVERS index. The runs choose a driver and a
// class, then export the class into a file or import a file into the class through the
// engine (driver_engine.h). The editor's concerns live in driver_setup.cpp, the runs in
// driver_runs.cpp.
#include <memory>
#include <string>
#include <vector>

#include "data/damaged_documents.h"
#include "framework/widgets/forms.h"
#include "reports/driver_engine.h"

namespace fw {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMemo;
class TOpenDialog;
class TRadioGroup;
class TSaveDialog;
}
namespace data {
struct gradebooktype;
}

namespace reports {

class TDriverSetup : public fw::TForm {
public:
    explicit TDriverSetup(fw::TComponent* owner);
    ~TDriverSetup() override;
    std::string ClassName() const override { return "TDriverSetup"; }

    // The class whose field names the editor offers and which a run reads or fills.
    data::gradebooktype* ClassObject() const { return classObject_.get(); }
    void SetClassObject(std::unique_ptr<data::gradebooktype> cls);

    std::vector<FieldR> Fields;
    std::string DriverName;
    bool NewDriver = false;
    // The DRIVERS entry (from 1) of the registered driver being edited.
    int IndexEntry = -1;
    int CurrentItem = -1;
    bool NoteFlag = false;
    std::string Note;
    // A new class an import fills: its name and file, registered only once the run succeeded.
    std::string NewClassName;

    // ---- controls ----
    fw::TRadioGroup* DriverType = nullptr;
    fw::TEdit* NameOfDriver = nullptr;
    fw::TComboBox* DataCategories = nullptr;
    fw::TListBox* DataLB = nullptr;
    fw::TButton* AddDataType = nullptr;
    fw::TButton* RemoveDataType = nullptr;
    fw::TListBox* FileLB = nullptr;
    fw::TLabel* Label8 = nullptr;
    fw::TButton* MoveFieldLBUp = nullptr;
    fw::TButton* MoveFieldLBDown = nullptr;
    fw::TGroupBox* FieldSetup = nullptr;
    fw::TCheckBox* FixedField = nullptr;
    fw::TCheckBox* MaxSize = nullptr;
    fw::TComboBox* MaxSizeLB = nullptr;
    fw::TComboBox* JustLB = nullptr;
    fw::TCheckBox* EncloseChar = nullptr;
    fw::TComboBox* EncloseCharLB = nullptr;
    fw::TCheckBox* FollowField = nullptr;
    fw::TComboBox* FollowFieldLB = nullptr;
    fw::TComboBox* FillCharLB = nullptr;
    fw::TGroupBox* Options = nullptr;
    fw::TComboBox* NumLinesSkip = nullptr;
    fw::TCheckBox* TellUser = nullptr;
    fw::TMemo* TellUserMemo = nullptr;
    fw::TButton* AddNewStudField = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
    fw::TOpenDialog* OpenDialog = nullptr;
    fw::TSaveDialog* SaveDialog = nullptr;

    // ---- the editor ----
    // Lets the teacher pick or create a driver and edit it; the modal result (2 when no
    // driver was chosen).
    int EditDrivers();
    bool ChooseOrCreateDriver();
    void StartNewDriver();
    // Reads the driver file (never writing it): every item present; a damaged file says so
    // and its original is kept beside it at the first save.
    void LoadDriver();
    // False (with a message) when the file could not be written, or its damaged original
    // could not be kept first.
    bool SaveDriver();
    void ShowFieldSetup(int n);
    void StoreFieldSetup();
    void UpdateFieldSetupControls();
    void FillDataList();
    bool CheckMovableItem();

    // ---- handlers ----
    void DataCategoriesChange(fw::TObject* Sender);
    void AddDataTypeClick(fw::TObject* Sender);
    void RemoveDataTypeClick(fw::TObject* Sender);
    void FileLBClick(fw::TObject* Sender);
    void MoveFieldLBUpClick(fw::TObject* Sender);
    void MoveFieldLBDownClick(fw::TObject* Sender);
    void AddNewStudFieldClick(fw::TObject* Sender);
    void OkButtonClick(fw::TObject* Sender);
    void CancelButtonClick(fw::TObject* Sender);
    void FormCloseQuery(fw::TObject* Sender, bool& CanClose);

    // ---- runs ----
    // Picks a driver of the matching type and the class to use, loads both; true when both
    // were chosen. classFile is the class's file (for a new class, the file it will get).
    bool ChooseDriverAndClass(bool exportRun, std::string& classFile);
    // A class object from CLASS.DFF, then the editor.
    void ImportExportDrivers1Click();
    bool RunExport();
    bool RunImport();
    // The run itself; false when the file could not be opened or written.
    bool RunDriver(TDriverDirection direction, const std::string& file);
    // Writes the imported class into its file; a new class is registered in GBOOKS only now.
    bool SaveImportedClass(const std::string& classFile);

private:
    void CreateControls();
    void ShowDriverNote();
    void AddFileLine(const std::string& itemName);
    std::unique_ptr<data::gradebooktype> classObject_;
    // The class file classObject_ was read from, as read (empty for a new class).
    data::TDocumentFile classDocument_;
    bool closingByButton_ = false;
    // The bytes of the driver file that read damaged, until the first save over it keeps them.
    data::TDamagedOriginal damaged_;
};

extern TDriverSetup* DriverSetup;

}  // namespace reports
