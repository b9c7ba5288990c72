// The saves of the import/export drivers: a driver file rewritten by the editor, the class file
// an import fills, and the text file an export writes.
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "reports/driver_file.h"
#include "reports/driver_setup.h"
#include "save_cases.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace saves {
namespace {

using testsupport::WriteFile;

reports::FieldR Item(const std::string& name, const std::string& tag, const std::string& separator) {
    reports::FieldR f;
    f.FN = name;
    f.KEY = tag;
    f.UFF = !separator.empty();
    f.FF = separator;
    return f;
}

// A driver window over a fresh program folder with a class of two students.
struct DriverRun : DataRun {
    explicit DriverRun(const std::string& home) : DataRun(home) {
        auto cls = data::NewClassObject();
        data::InitNewClass(*cls);
        cls->CLASSNAME = "Room 4";
        for (const char* name : {"Ann", "Bob"}) {
            data::AddStudent(*cls, true);
            data::SetStudentField(*cls, 1, data::StudentCount(*cls), name);
        }
        form.SetClassObject(std::move(cls));
        form.Fields = {reports::DefaultDriverItem(), Item("Misc:Loop", "", ""),
                       Item("Student Fields:Name", "<STUDF:Name>", "#13#10"), Item("Misc:Next Student", "", ""),
                       Item("Misc:End Loop", "", "")};
    }
    ~DriverRun() override { data::CurrentDriverFile = data::kUnnamedDriver; }
    std::string Folder() const override { return Home + "DRIVERS/"; }
    reports::TDriverSetup form{nullptr};
};

// A registered driver saved again from the editor.
struct DriverFileRun : DriverRun {
    explicit DriverFileRun(const std::string& home) : DriverRun(home) {
        WriteFile(File(), "[Driver]\r\nTUSER=0\r\nFTYPE=EXPORT\r\nNF=1\r\nDN=Names\r\n\r\n[Driver1]\r\nFN=Default Setting\r\n");
        data::AddIndexEntry(data::DriversIndex, File(), "Names", "EXPORT");
        data::CurrentDriverFile = File();
        form.NewDriver = false;
        form.IndexEntry = 1;
        form.DriverName = "Names";
        // A wide export layout: one quoted column per student field, twice over.
        for (int round = 0; round < 2; ++round)
            for (const std::string& f : form.ClassObject()->StudentFieldNames) {
                reports::FieldR column = Item("Student Fields:" + f, "<STUDF:" + f + ">", ",");
                column.UEC = true;
                column.EC = "\"";
                form.Fields.insert(form.Fields.end() - 2, column);
            }
    }
    std::string File() const override { return Home + "DRIVERS/NAMES.IO"; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !form.SaveDriver();
    }
};

// The class an import filled, written into its class file.
struct ImportedClassRun : DriverRun {
    explicit ImportedClassRun(const std::string& home) : DriverRun(home) {
        fw::ForceDirectories(Home + "GBOOKS");
        data::gradebooktype old;
        data::InitNewClass(old);
        old.CLASSNAME = "Room 4";
        data::SaveClassFile(old, File());
        std::string names;
        for (int i = 1; i <= 30; ++i) names += "Student " + std::to_string(i) + "\r\n";
        WriteFile(Home + "names.txt", names);
        fw::SetRandSeed(2026);  // the students' generated numbers: the same file on every run
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        form.RunDriver(reports::TDriverDirection::Import, Home + "names.txt");
    }
    std::string File() const override { return Home + "GBOOKS/ROOM.CSF"; }
    std::string Folder() const override { return Home + "GBOOKS/"; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !form.SaveImportedClass(File());
    }
};

// An export over the file of an earlier one.
struct ExportFileRun : DriverRun {
    explicit ExportFileRun(const std::string& home) : DriverRun(home) {
        fw::ForceDirectories(Home + "OUT");
        WriteFile(File(), "Old export\r\n");
    }
    std::string File() const override { return Home + "OUT/names.txt"; }
    std::string Folder() const override { return Home + "OUT/"; }
    bool Save() override {
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        return !form.RunDriver(reports::TDriverDirection::Export, File());
    }
};

template <class Run>
SaveCase DriverCase(const std::string& name) {
    return {name, [](const std::string& home) -> std::unique_ptr<SaveRun> { return std::make_unique<Run>(home); }};
}

}  // namespace

std::vector<SaveCase> DriverSaveCases() {
    return {DriverCase<DriverFileRun>("DriverFile"), DriverCase<ImportedClassRun>("ImportedClass"),
            DriverCase<ExportFileRun>("ExportFile")};
}

}  // namespace saves
