// The test editor's form: creation of the one start-up instance and of the picker and
// grading instances, and the caption every mode shares.
#include "exams/edit_test.h"

#include "data/common_helpers.h"
#include "data/shell_ports.h"
#include "data/test_model.h"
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
    if (!extraInstance_) {
        CreateNetworkComponents();
        // The editor stands in for the main window while it is open; closing it gives the
        // screen back.
        OnClose = [](fw::TObject*, fw::TCloseAction&) {
            if (data::ShellPorts().ShowMainWindow) data::ShellPorts().ShowMainWindow();
        };
    }
}

TEditTest::~TEditTest() {
    if (EditTest == this) EditTest = nullptr;
}

void TEditTest::UpdateCaption() {
    std::string name = data::CurrentTest.TestName;
    data::TrimTrailingBlanks(name);
    if (name.empty()) name = "No Name";
    const std::string caption = (GradingView ? "Grade Exam - " : "Edit Test - ") + name;
    if (Caption() != caption) SetCaption(caption);
}

}  // namespace exams
