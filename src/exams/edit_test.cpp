// The test editor's form: creation of the one start-up instance and of the picker and
// grading instances, and the caption every mode shares.
#include "exams/edit_test.h"

#include "data/common_helpers.h"
#include "data/shell_ports.h"
#include "data/server_ports.h"
#include "data/test_model.h"
#include "exams/test_page.h"
#include "framework/graphics/font.h"

namespace exams {

TEditTest* EditTest = nullptr;

TEditTest::TEditTest(fw::TComponent* owner, bool extraInstance) : fw::TForm(owner), extraInstance_(extraInstance) {
    if (!extraInstance_) {
        SetName("EditTest");
        EditTest = this;
    }
    SetBounds(0, 0, 613, 473);
    SetPosition(fw::TPosition::poScreenCenter);
    Font()->SetName("Arial");
    Font()->SetSize(8);
    SetVisible(false);
    // The editor stands in for the main window while it is open; closing it gives the screen
    // back (FormClose).
    CreateEditorControls();
    if (!extraInstance_) {
        CreateNetworkComponents();
        data::UiPorts().AskSaveChanges = [this](bool& cancel) { AskSaveChanges(cancel); };
        data::UiPorts().SaveTestAs = [this] { return SaveTestAs(); };
    }
}

TEditTest::~TEditTest() {
    if (EditTest == this) {
        EditTest = nullptr;
        data::UiPorts().AskSaveChanges = nullptr;
        data::UiPorts().SaveTestAs = nullptr;
    }
}

void TEditTest::UpdateCaption() {
    std::string name = data::CurrentTest.TestName;
    data::TrimTrailingBlanks(name);
    if (name.empty()) name = "No Name";
    const std::string caption = (GradingView ? "Grade Exam - " : "Edit Test - ") + name;
    if (Caption() != caption) SetCaption(caption);
}

}  // namespace exams
