#pragma once
// A fresh program folder for the gradebook tests: the setup file open with its document
// indexes, the built-in grade scales, no class open; and the hand-made class files of
// tests/fixtures/gradebook copied into its GBOOKS folder when a test asks for one.
#include <memory>
#include <string>

#include "data/class_file.h"
#include "data/class_object.h"
#include "data/grade_computation.h"
#include "data/grade_scales.h"
#include "data/ini_store.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "data/server_ports.h"
#include "framework/core/clock.h"
#include "gradebook/gradebook_ports.h"
#include "gradebook/student_editor.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace gradebooktest {

class GradebookHome {
public:
    GradebookHome() {
        data::GlobalScales = data::ScaleSetType{};
        data::SetBuiltInGradeScales(data::GlobalScales);
        data::SortGradeDescriptions(data::GlobalScales);
        data::GlobalSetup = data::globalsetuptype{};
        data::OpenSetupFile();
        data::CreateFileIndexes();
        data::CurrentClassFile = data::kUnnamedClass;
        data::LastClassFile.clear();
    }
    ~GradebookHome() {
        data::SetupFile.reset();
        data::GlobalScales = data::ScaleSetType{};
        data::GlobalSetup = data::globalsetuptype{};
        data::CurrentClassFile = data::kUnnamedClass;
        data::LastClassFile.clear();
    }

    std::string Gbooks(const std::string& name) const { return home.File("GBOOKS/" + name); }

    // Copies a fixture class file into GBOOKS (upper-case name); registers it under its class
    // name when asked. Returns its path.
    std::string PlaceFixture(const std::string& fixture, const std::string& file, const std::string& registerAs = "") {
        const std::string path = Gbooks(file);
        testsupport::WriteFile(path, testsupport::ReadFile(testsupport::FixturePath("gradebook/" + fixture)));
        if (!registerAs.empty()) data::AddIndexEntry(data::GbooksIndex, path, registerAs, "");
        return path;
    }

    // A fixture read into a class object, grades computed.
    std::unique_ptr<data::gradebooktype> LoadFixture(const std::string& fixture) {
        auto c = data::NewClassObject();
        data::TMemIniFile store(testsupport::FixturePath("gradebook/" + fixture));
        data::LoadClassFile(*c, store);
        data::ComputeClassGrades(*c);
        return c;
    }

    testsupport::TempProgramFolder home;
};

// The gradebook window over a program folder with the algebra class registered, a fixed
// clock and a form driver; the ports are emptied again afterwards.
struct EditorWindow {
    GradebookHome home;
    fw::TFakeClock clock;
    std::string file;
    std::unique_ptr<gradebook::TStudentEditor> editor;
    std::unique_ptr<testsupport::FormDriver> driver;
    EditorWindow(double now, int width, int height) : clock(now) {
        fw::SetClock(&clock);
        file = home.PlaceFixture("algebra.csf", "ALGEBRA.CSF", "Algebra");
        editor = std::make_unique<gradebook::TStudentEditor>(nullptr);
        editor->SetBounds(0, 0, width, height);
        driver = std::make_unique<testsupport::FormDriver>(*editor);
    }
    ~EditorWindow() {
        driver.reset();
        editor.reset();
        gradebook::GradebookPorts() = gradebook::TGradebookPorts{};
        data::UiPorts() = data::TUiPorts{};
        fw::SetClock(nullptr);
    }
    void Open() {
        editor->OpenClass(file);
        driver->ProcessMessages();
    }
};

}  // namespace gradebooktest
