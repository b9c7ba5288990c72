// The runs of a driver: choosing the driver and the class (an existing one, or a new one that
// is registered only after its import succeeded), the note shown before a run, the file
// dialogs, and the engine's run over the chosen file.
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/grade_computation.h"
#include "data/graded_exams.h"
#include "data/date_texts.h"
#include "data/ini_store.h"
#include "data/ports.h"
#include "data/program_paths.h"
#include "data/server_ports.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "framework/core/text_codec.h"
#include "framework/widgets/common_dialogs.h"
#include "reports/driver_file.h"
#include "reports/driver_setup.h"

namespace reports {

namespace {

// A class object read from the class file, the file as read (with the class check) in doc; a
// missing file reads as an empty one (the class reader's defaults). Null, after a message, when
// the file cannot be read.
std::unique_ptr<data::gradebooktype> ReadClassObject(const std::string& path, data::TDocumentFile& doc) {
    auto cls = data::NewClassObject();
    const std::string file = fw::ResolvePathNoCase(path);
    bool read = true;
    try {
        if (fw::FileExists(file)) {
            read = data::ReadClassDocument(file, doc, *cls);
        } else {
            data::TMemIniFile empty("");
            data::LoadClassFile(*cls, empty);
        }
        if (read) data::ComputeClassGrades(*cls);
    } catch (const fw::Exception&) {
        read = false;
    }
    if (read) return cls;
    doc = data::TDocumentFile();
    fw::ShowMessage("Could not access file: [" + path + "]");
    return nullptr;
}

}  // namespace

bool TDriverSetup::ChooseDriverAndClass(bool exportRun, std::string& classFile) {
    NewClassName.clear();
    const int count = data::IndexEntryCount(data::DriversIndex);
    if (count == 0) {
        if (data::AskYesNo("Sorry, There are currently no import/export drivers. Would you like to create one?"))
            ImportExportDrivers1Click();
        return false;
    }
    std::vector<std::string> names;
    std::vector<int> entries;
    for (int i = 1; i <= count; ++i) {
        std::string file, comment, name;
        data::GetIndexEntry(data::DriversIndex, i, file, comment, name);
        if (!DriverListedFor(comment, exportRun)) continue;
        names.push_back(name);
        entries.push_back(i);
    }
    data::ISelectReportDialog* chooser = data::SelectReportDialog();
    int line = -1;
    const int result = chooser ? chooser->ShowModal("Select File", names, false, line) : fw::mrCancel;
    if (result != fw::mrOk || line < 0 || line >= static_cast<int>(names.size())) return false;
    std::string driverFile, comment, driverName;
    data::GetIndexEntry(data::DriversIndex, entries[static_cast<size_t>(line)], driverFile, comment, driverName);

    if (!exportRun &&
        data::AskYesNo("Would you like to create a new class file? (If you would like to use an exist class, answer no)")) {
        std::string name;
        for (bool first = true;; first = false) {
            if (!first)
                fw::ShowMessage("The class name you selected is already in use.  Please type a new class name.");
            do {
                name = "Class Name";
                if (!fw::InputQuery("Class Name", "Please type a class name.", name)) return false;
                data::TrimTrailingBlanks(name);
            } while (name.empty());
            if (data::FindIndexEntryByName(data::GbooksIndex, name) == -1) break;
        }
        std::string path = data::kUnnamedClass;
        data::MakeUniqueFileName(data::GbooksIndex, path, name, data::kUnnamedClass, ".CSF");
        if (path == data::kUnnamedClass) {
            fw::ShowMessage("Sorry, no free file name for a new class was found in the GBOOKS folder.");
            return false;
        }
        // Nothing is written or registered yet: the class file and its GBOOKS entry come only
        // once the import succeeded (SaveImportedClass).
        data::TDocumentFile none;
        auto cls = ReadClassObject(std::string(), none);
        if (!cls) return false;
        cls->CLASSNAME = name;
        // The reader gives an empty class one blank student to type into; the students of an
        // imported class are those of its file.
        cls->Students.clear();
        SetClassObject(std::move(cls));
        data::CurrentDriverFile = driverFile;
        LoadDriver();
        NewClassName = name;
        classFile = path;
        return true;
    }

    int entry = -1;
    std::string file, classComment, className;
    if (!data::SelectClassFile(false, entry, file, classComment, className) || entry < 1) return false;
    // The gradebook would write its own copy of the class over what an import writes.
    if (!exportRun && data::ClassOpenInGradebook(file)) {
        fw::ShowMessage(data::OpenInGradebookText("import the data", className, "import again"));
        return false;
    }
    data::TDocumentFile read;
    auto cls = ReadClassObject(file, read);
    if (!cls) return false;
    // An import into a class whose file is read-only could not be kept: it is not run.
    if (!exportRun && data::RefusesChange(read)) return false;
    SetClassObject(std::move(cls));
    classDocument_ = std::move(read);
    data::CurrentDriverFile = driverFile;
    LoadDriver();
    classFile = file;
    return true;
}

void TDriverSetup::ImportExportDrivers1Click() {
    const std::string path = data::ClassFilePath();
    if (!fw::FileExists(fw::ResolvePathNoCase(path))) data::TMemIniFile2::Create(path);
    data::TDocumentFile read;
    auto cls = ReadClassObject(path, read);
    if (!cls) return;
    SetClassObject(std::move(cls));
    EditDrivers();
}

void TDriverSetup::ShowDriverNote() {
    if (NoteFlag) fw::ShowMessage(Note);
}

bool TDriverSetup::RunExport() {
    ShowDriverNote();
    SaveDialog->FileName.clear();
    SaveDialog->Filter.clear();
    if (!SaveDialog->Execute()) return false;
    return RunDriver(TDriverDirection::Export, SaveDialog->FileName);
}

bool TDriverSetup::RunImport() {
    ShowDriverNote();
    OpenDialog->FileName.clear();
    OpenDialog->Filter.clear();
    if (!OpenDialog->Execute()) return false;
    const std::string file = OpenDialog->FileName;
    if (!fw::FileExists(file)) {
        fw::ShowMessage(file + " not found.");
        return false;
    }
    return RunDriver(TDriverDirection::Import, file);
}

bool TDriverSetup::RunDriver(TDriverDirection direction, const std::string& file) {
    if (!classObject_) SetClassObject(data::NewClassObject());
    TDriverEngine engine(*classObject_, Fields);
    engine.SelectExamAtRun = [this](int current) {
        data::ISelectReportDialog* chooser = data::SelectReportDialog();
        int line = -1;
        if (!chooser || chooser->ShowModal("Select Test", classObject_->AssignmentNames, false, line) != fw::mrOk ||
            line < 0)
            return current;
        return line + 1;
    };
    if (direction == TDriverDirection::Export) {
        const std::string text = engine.Export();
        if (!fw::WriteFileAtomic(file, text)) {
            fw::ShowMessage("Error trying to output to " + file);
            return false;
        }
        fw::ShowMessage("Done Exporting");
        return true;
    }
    std::string bytes;
    if (!fw::ReadFileBytes(file, bytes)) {
        fw::ShowMessage("Error tryint to read file " + file);
        return false;
    }
    // A file another program wrote in UTF-8 comes in as the program's code page, or not at all.
    const fw::TOutsideText text = fw::ReadOutsideText(bytes);
    if (!text.Taken) {
        fw::ShowMessage(fw::OutsideTextRefusal(text, file));
        return false;
    }
    engine.Import(text.Text);
    fw::ShowMessage("Done Importing");
    return true;
}

bool TDriverSetup::SaveImportedClass(const std::string& classFile) {
    if (!classObject_) return false;
    if (!classDocument_.Path.empty() && fw::SameText(classDocument_.Path, fw::ResolvePathNoCase(classFile))) {
        // The class read from this file: a damaged file is kept beside it before the import
        // replaces it, and a read-only one is refused.
        if (!data::WriteClassDocument(*classObject_, classDocument_)) return false;
    } else {
        try {
            data::SaveClassFile(*classObject_, classFile);
        } catch (const fw::Exception&) {
            fw::ShowMessage(data::SaveFailureText("Could not access file: [" + classFile + "]"));
            return false;
        }
    }
    if (!NewClassName.empty()) {
        data::AddIndexEntry(data::GbooksIndex, classFile, NewClassName, "");
        NewClassName.clear();
    }
    return true;
}

}  // namespace reports
