#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace testsupport {

const char* DialogKindName(DialogKind kind) {
    switch (kind) {
        case DialogKind::MessageBox: return "MessageBox";
        case DialogKind::MessageDlg: return "MessageDlg";
        case DialogKind::ShowMessage: return "ShowMessage";
        case DialogKind::InputQuery: return "InputQuery";
        case DialogKind::OpenFile: return "OpenFile";
        case DialogKind::SaveFile: return "SaveFile";
        case DialogKind::BrowseFolder: return "BrowseFolder";
        case DialogKind::Color: return "Color";
        case DialogKind::Font: return "Font";
        case DialogKind::Print: return "Print";
        case DialogKind::PrinterSetup: return "PrinterSetup";
    }
    return "?";
}

ScriptedDialogs::ScriptedDialogs() { previous_ = fw::SetDialogService(this); }

ScriptedDialogs::~ScriptedDialogs() {
    fw::SetDialogService(previous_);
    if (!answers_.empty())
        ADD_FAILURE() << answers_.size() << " scripted dialog answer(s) were never used";
}

ScriptedDialogs& ScriptedDialogs::Answer(int result) {
    QueuedAnswer a;
    a.Kind = AnswerKind::Result;
    a.Result = result;
    answers_.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerOk() {
    QueuedAnswer a;
    a.Kind = AnswerKind::Ok;
    a.Result = fw::IDOK;
    answers_.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerText(const std::string& text) {
    QueuedAnswer a;
    a.Kind = AnswerKind::Text;
    a.Text = text;
    answers_.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerFile(const std::string& path) { return AnswerFiles({path}); }

ScriptedDialogs& ScriptedDialogs::AnswerFiles(const std::vector<std::string>& paths) {
    QueuedAnswer a;
    a.Kind = AnswerKind::Files;
    a.Files = paths;
    answers_.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerFolder(const std::string& folder) {
    QueuedAnswer a;
    a.Kind = AnswerKind::Folder;
    a.Text = folder;
    answers_.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerColor(int32_t color) {
    QueuedAnswer a;
    a.Kind = AnswerKind::Color;
    a.Color = color;
    answers_.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerFont(const fw::TFontDialogRequest& font) {
    QueuedAnswer a;
    a.Kind = AnswerKind::Font;
    a.Font = font;
    answers_.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerPrint(const fw::TPrintDialogRequest& print) {
    QueuedAnswer a;
    a.Kind = AnswerKind::Print;
    a.Print = print;
    answers_.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerPrinterSetup(const fw::TPrinterSetupRequest& setup) {
    QueuedAnswer a;
    a.Kind = AnswerKind::PrinterSetup;
    a.PrinterSetup = setup;
    answers_.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Cancel() {
    QueuedAnswer a;
    a.Kind = AnswerKind::Cancel;
    answers_.push_back(std::move(a));
    return *this;
}

const DialogRecord& ScriptedDialogs::Last() const {
    static const DialogRecord none;
    if (records_.empty()) {
        ADD_FAILURE() << "no dialog was shown";
        return none;
    }
    return records_.back();
}

const DialogRecord& ScriptedDialogs::At(size_t index) const {
    static const DialogRecord none;
    if (index >= records_.size()) {
        ADD_FAILURE() << "dialog #" << index << " was not shown (" << records_.size() << " shown)";
        return none;
    }
    return records_[index];
}

std::string ScriptedDialogs::Describe(const DialogRecord& box) const {
    std::string d = DialogKindName(box.Kind);
    if (!box.Caption.empty()) d += " \"" + box.Caption + "\"";
    if (!box.Text.empty()) d += ": \"" + box.Text + "\"";
    return d;
}

bool ScriptedDialogs::Take(const DialogRecord& box, std::initializer_list<AnswerKind> accepted,
                           QueuedAnswer& answer) {
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected dialog (no scripted answer left): " << Describe(box);
        return false;
    }
    const QueuedAnswer& next = answers_.front();
    bool ok = next.Kind == AnswerKind::Cancel;
    for (AnswerKind k : accepted) ok = ok || next.Kind == k;
    if (!ok) {
        // Dropped, so that one wrong answer gives one failure rather than a cascade.
        answers_.pop_front();
        ADD_FAILURE() << "the next scripted answer does not suit this dialog: " << Describe(box);
        return false;
    }
    answer = next;
    answers_.pop_front();
    return true;
}

int ScriptedDialogs::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    DialogRecord box;
    box.Kind = DialogKind::MessageBox;
    box.Caption = caption;
    box.Text = text;
    box.Flags = flags;
    std::vector<int> buttons = fw::MessageBoxButtons(flags);
    QueuedAnswer a;
    if (autoOk_ && buttons.size() == 1 && answers_.empty()) {
        box.Result = fw::IDOK;
    } else if (!Take(box, {AnswerKind::Result, AnswerKind::Ok}, a) || a.Kind == AnswerKind::Cancel) {
        box.Result = fw::MessageBoxEscapeResult(flags);
    } else {
        box.Result = a.Result;
        bool offered = false;
        for (int b : buttons) offered = offered || b == a.Result;
        if (!offered) ADD_FAILURE() << "answer " << a.Result << " is not a button of " << Describe(box);
    }
    records_.push_back(box);
    return box.Result;
}

fw::TModalResult ScriptedDialogs::MessageDlg(const std::string& text, fw::TMsgDlgType type,
                                             fw::TMsgDlgButtons buttons, int) {
    DialogRecord box;
    box.Kind = DialogKind::MessageDlg;
    box.Caption = fw::MessageDlgCaption(type);
    box.Text = text;
    box.Type = type;
    box.Buttons = buttons;
    QueuedAnswer a;
    if (autoOk_ && buttons == fw::mbOKOnly && answers_.empty()) {
        box.Result = fw::mrOk;
    } else if (!Take(box, {AnswerKind::Result, AnswerKind::Ok}, a) || a.Kind == AnswerKind::Cancel) {
        box.Result = fw::MessageDlgEscapeResult(buttons);
    } else {
        box.Result = a.Result;
        bool offered = false;
        for (int i = 0; i <= static_cast<int>(fw::TMsgDlgBtn::mbHelp); ++i) {
            auto b = static_cast<fw::TMsgDlgBtn>(i);
            offered = offered || (buttons.Contains(b) && fw::ModalResultOfButton(b) == a.Result);
        }
        if (!offered) ADD_FAILURE() << "answer " << a.Result << " is not a button of " << Describe(box);
    }
    records_.push_back(box);
    return box.Result;
}

void ScriptedDialogs::ShowMessage(const std::string& text) {
    DialogRecord box;
    box.Kind = DialogKind::ShowMessage;
    box.Caption = fw::ApplicationTitle();
    box.Text = text;
    box.Flags = fw::MB_OK;
    box.Result = fw::IDOK;
    QueuedAnswer a;
    if (!(autoOk_ && answers_.empty())) {
        if (Take(box, {AnswerKind::Ok}, a) && a.Kind == AnswerKind::Result && a.Result != fw::IDOK)
            ADD_FAILURE() << "a message has only an OK button: " << Describe(box);
    }
    records_.push_back(box);
}

bool ScriptedDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    DialogRecord box;
    box.Kind = DialogKind::InputQuery;
    box.Caption = caption;
    box.Text = prompt;
    box.DefaultValue = value;
    QueuedAnswer a;
    bool accepted = Take(box, {AnswerKind::Text}, a) && a.Kind == AnswerKind::Text;
    if (accepted) value = a.Text;
    box.Result = accepted ? 1 : 0;
    records_.push_back(box);
    return accepted;
}

bool ScriptedDialogs::OpenFileDialog(fw::TFileDialogRequest& request) {
    DialogRecord box;
    box.Kind = DialogKind::OpenFile;
    box.Caption = request.Title;
    box.File = request;
    QueuedAnswer a;
    bool accepted = Take(box, {AnswerKind::Files}, a) && a.Kind == AnswerKind::Files && !a.Files.empty();
    if (accepted) {
        request.Files = a.Files;
        request.FileName = a.Files.front();
    }
    box.Result = accepted ? 1 : 0;
    records_.push_back(box);
    return accepted;
}

bool ScriptedDialogs::SaveFileDialog(fw::TFileDialogRequest& request) {
    DialogRecord box;
    box.Kind = DialogKind::SaveFile;
    box.Caption = request.Title;
    box.File = request;
    QueuedAnswer a;
    bool accepted = Take(box, {AnswerKind::Files}, a) && a.Kind == AnswerKind::Files && !a.Files.empty();
    if (accepted) {
        // As a real save dialog does, a typed name without extension gets the default one.
        request.FileName = fw::ApplyDefaultExt(a.Files.front(), request.DefaultExt);
        request.Files = {request.FileName};
    }
    box.Result = accepted ? 1 : 0;
    records_.push_back(box);
    return accepted;
}

bool ScriptedDialogs::BrowseFolderDialog(fw::TFolderDialogRequest& request) {
    DialogRecord box;
    box.Kind = DialogKind::BrowseFolder;
    box.Caption = request.Title;
    box.Folder = request;
    QueuedAnswer a;
    bool accepted = Take(box, {AnswerKind::Folder}, a) && a.Kind == AnswerKind::Folder;
    if (accepted) request.Folder = a.Text;
    box.Result = accepted ? 1 : 0;
    records_.push_back(box);
    return accepted;
}

bool ScriptedDialogs::ColorDialog(fw::TColorDialogRequest& request) {
    DialogRecord box;
    box.Kind = DialogKind::Color;
    box.Color = request;
    QueuedAnswer a;
    bool accepted = Take(box, {AnswerKind::Color}, a) && a.Kind == AnswerKind::Color;
    if (accepted) request.Color = a.Color;
    box.Result = accepted ? 1 : 0;
    records_.push_back(box);
    return accepted;
}

bool ScriptedDialogs::FontDialog(fw::TFontDialogRequest& request) {
    DialogRecord box;
    box.Kind = DialogKind::Font;
    box.Font = request;
    QueuedAnswer a;
    bool accepted = Take(box, {AnswerKind::Font}, a) && a.Kind == AnswerKind::Font;
    if (accepted) request = a.Font;
    box.Result = accepted ? 1 : 0;
    records_.push_back(box);
    return accepted;
}

bool ScriptedDialogs::PrintDialog(fw::TPrintDialogRequest& request) {
    DialogRecord box;
    box.Kind = DialogKind::Print;
    box.Print = request;
    QueuedAnswer a;
    bool accepted = Take(box, {AnswerKind::Print}, a) && a.Kind == AnswerKind::Print;
    if (accepted) request = a.Print;
    box.Result = accepted ? 1 : 0;
    records_.push_back(box);
    return accepted;
}

bool ScriptedDialogs::PrinterSetupDialog(fw::TPrinterSetupRequest& request) {
    DialogRecord box;
    box.Kind = DialogKind::PrinterSetup;
    box.PrinterSetup = request;
    QueuedAnswer a;
    bool accepted = Take(box, {AnswerKind::PrinterSetup}, a) && a.Kind == AnswerKind::PrinterSetup;
    if (accepted) request = a.PrinterSetup;
    box.Result = accepted ? 1 : 0;
    records_.push_back(box);
    return accepted;
}

}  // namespace testsupport
