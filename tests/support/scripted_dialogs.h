#pragma once
// The scripted dialog service for tests. While it lives it is the installed service: every
// message box, input box and common dialog takes the next queued answer and is recorded
// (kind, caption, text, flags or buttons, and the request) for assertions. A box that finds
// no answer of its kind fails the test and is cancelled; answers left unused at the end fail
// the test too.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/core/dialogs.h"

namespace testsupport {

enum class DialogKind {
    MessageBox, MessageDlg, ShowMessage, InputQuery, OpenFile, SaveFile, BrowseFolder,
    Color, Font, Print, PrinterSetup
};
const char* DialogKindName(DialogKind kind);

struct DialogRecord {
    DialogKind Kind = DialogKind::MessageBox;
    std::string Caption;          // box caption, input caption, dialog title
    std::string Text;             // box text, input prompt
    uint32_t Flags = 0;           // MessageBox flags
    fw::TMsgDlgType Type = fw::TMsgDlgType::mtInformation;  // MessageDlg
    fw::TMsgDlgButtons Buttons;   // MessageDlg
    std::string DefaultValue;     // InputQuery's proposed text
    fw::TFileDialogRequest File;  // OpenFile / SaveFile as requested
    fw::TFolderDialogRequest Folder;
    fw::TColorDialogRequest Color;
    fw::TFontDialogRequest Font;
    fw::TPrintDialogRequest Print;
    fw::TPrinterSetupRequest PrinterSetup;
    int Result = 0;               // what the box answered (ID*/mr*, or 1 accepted / 0 cancelled)
};

class ScriptedDialogs : public fw::IDialogService {
public:
    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs() override;  // restores the previous service; fails on unused answers
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queue answers, in the order the boxes will come.
    ScriptedDialogs& Answer(int result);                  // MessageBox (ID*) or MessageDlg (mr*)
    ScriptedDialogs& AnswerOk();                          // ShowMessage, or IDOK / mrOk
    ScriptedDialogs& AnswerText(const std::string& text); // InputQuery / InputBox with OK
    ScriptedDialogs& AnswerFile(const std::string& path); // open or save dialog
    ScriptedDialogs& AnswerFiles(const std::vector<std::string>& paths);
    ScriptedDialogs& AnswerFolder(const std::string& folder);
    ScriptedDialogs& AnswerColor(int32_t color);
    ScriptedDialogs& AnswerFont(const fw::TFontDialogRequest& font);
    ScriptedDialogs& AnswerPrint(const fw::TPrintDialogRequest& print);  // print dialog accepted
    ScriptedDialogs& AnswerPrinterSetup(const fw::TPrinterSetupRequest& setup);
    // The next dialog of any kind is cancelled (boxes answer IDCANCEL / mrCancel, or their
    // escape answer when they have no Cancel button).
    ScriptedDialogs& Cancel();

    // When true, boxes whose only button is OK (ShowMessage, MB_OK, [mbOK]) are answered OK
    // without a queued answer (still recorded). Off by default.
    void SetAutoOk(bool value) { autoOk_ = value; }

    const std::vector<DialogRecord>& Records() const { return records_; }
    size_t Count() const { return records_.size(); }
    const DialogRecord& Last() const;       // fails the test when nothing was shown
    const DialogRecord& At(size_t index) const;
    size_t Pending() const { return answers_.size(); }
    void ClearRecords() { records_.clear(); }

    // fw::IDialogService
    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override;
    fw::TModalResult MessageDlg(const std::string& text, fw::TMsgDlgType type, fw::TMsgDlgButtons buttons,
                                int helpContext) override;
    void ShowMessage(const std::string& text) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool OpenFileDialog(fw::TFileDialogRequest& request) override;
    bool SaveFileDialog(fw::TFileDialogRequest& request) override;
    bool BrowseFolderDialog(fw::TFolderDialogRequest& request) override;
    bool ColorDialog(fw::TColorDialogRequest& request) override;
    bool FontDialog(fw::TFontDialogRequest& request) override;
    bool PrintDialog(fw::TPrintDialogRequest& request) override;
    bool PrinterSetupDialog(fw::TPrinterSetupRequest& request) override;

private:
    enum class AnswerKind { Result, Ok, Text, Files, Folder, Color, Font, Print, PrinterSetup, Cancel };
    struct QueuedAnswer {
        AnswerKind Kind = AnswerKind::Result;
        int Result = 0;
        std::string Text;
        std::vector<std::string> Files;
        int32_t Color = 0;
        fw::TFontDialogRequest Font;
        fw::TPrintDialogRequest Print;
        fw::TPrinterSetupRequest PrinterSetup;
    };
    // Takes the next answer when it suits the box; otherwise fails the test and returns false.
    bool Take(const DialogRecord& box, std::initializer_list<AnswerKind> accepted, QueuedAnswer& answer);
    std::string Describe(const DialogRecord& box) const;

    fw::IDialogService* previous_ = nullptr;
    std::deque<QueuedAnswer> answers_;
    std::vector<DialogRecord> records_;
    bool autoOk_ = false;
};

}  // namespace testsupport
