#pragma once
// The test editor window. One instance, EditTest, is created at start-up and lives for the
// whole run; while it is hidden it carries the program's three HTTP components, the two
// start-up timers and the silent start-up request (edit_test_network.cpp). Further instances
// serve as the question picker and the grading view of handed-in exams; they carry no
// network components and never run the start-up request.
//
// The editor itself (page, buttons, commands, saving) is split over its own .cpp files by
// concern; this header holds the names the rest of the program calls.
#include <memory>
#include <string>

#include "data/server_ports.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/timers.h"

namespace exams {

class TEditTest : public fw::TForm {
public:
    // The start-up instance (extraInstance false) owns the timers and HTTP components; the
    // picker and grading instances pass true.
    explicit TEditTest(fw::TComponent* owner, bool extraInstance = false);
    ~TEditTest() override;
    std::string ClassName() const override { return "TEditTest"; }

    // ---- modes of the one page ----
    bool GradingView = false;  // shows handed-in exams for grading
    bool PickerMode = false;   // the question picker
    // True for the picker and grading instances created at run time.
    bool ExtraInstance() const { return extraInstance_; }

    // "Edit Test - " (or "Grade Exam - " in the grading view) and the test's name without
    // trailing blanks, "No Name" when it has none; set only when it differs.
    void UpdateCaption();

    // ---- start-up and network (edit_test_network.cpp) ----
    fw::TTimer* Timer1 = nullptr;  // on, 1 s: waits for every start-up window, then runs once
    fw::TTimer* Timer2 = nullptr;  // off, 1 s: sends the start-up request on its first tick
    // The start-up request's client: only its connection-failed event is bound.
    std::unique_ptr<data::IHttpRequest> InitialTalk;
    // The client whose events every request's handlers mirror; Cancel of the status box
    // aborts it when no other client is registered.
    std::unique_ptr<data::IHttpRequest> TalkToWWW_A;
    // Holds the proxy settings only.
    std::unique_ptr<data::IHttpRequest> TalkToWWW2_A;

    void Timer1Timer(fw::TObject* Sender);
    void Timer2Timer(fw::TObject* Sender);
    void InitialTalkConnectionFailed(fw::TObject* Sender);
    // PROXYIP and PROXYPORT (trailing blanks removed) onto the three components, when both
    // are set.
    void ApplyProxySettings();
    // After a connection failure: offers the proxy dialog.
    void OfferProxySetup();
    // The header and body files of the two clients' file modes (T1.DAT to T4.DAT).
    std::string InitialTalkHeaderFile, InitialTalkBodyFile;
    std::string TalkHeaderFile, TalkBodyFile;

private:
    void CreateNetworkComponents();
    void SetTransferFileNames();
    bool extraInstance_ = false;
};

// The start-up instance.
extern TEditTest* EditTest;

}  // namespace exams
