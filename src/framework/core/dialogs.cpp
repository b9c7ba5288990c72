#include "framework/core/dialogs.h"

namespace fw {

namespace {

// Answers every box as if the teacher pressed Escape and cancels every dialog: used when no
// window system is present (command-line tools, tests without a script).
class TSilentDialogService : public IDialogService {
public:
    int MessageBox(const std::string&, const std::string&, uint32_t flags) override {
        return MessageBoxEscapeResult(flags);
    }
    TModalResult MessageDlg(const std::string&, TMsgDlgType, TMsgDlgButtons buttons, int) override {
        return MessageDlgEscapeResult(buttons);
    }
    void ShowMessage(const std::string&) override {}
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileDialog(TFileDialogRequest&) override { return false; }
    bool SaveFileDialog(TFileDialogRequest&) override { return false; }
    bool BrowseFolderDialog(TFolderDialogRequest&) override { return false; }
    bool ColorDialog(TColorDialogRequest&) override { return false; }
    bool FontDialog(TFontDialogRequest&) override { return false; }
    bool PrintDialog(TPrintDialogRequest&) override { return false; }
    bool PrinterSetupDialog(TPrinterSetupRequest&) override { return false; }
};

TSilentDialogService& Silent() {
    static TSilentDialogService service;
    return service;
}

IDialogService*& Installed() {
    static IDialogService* service = nullptr;
    return service;
}

std::string& Title() {
    static std::string title = "Tallibar";
    return title;
}

}  // namespace

TModalResult ModalResultOfButton(TMsgDlgBtn b) {
    switch (b) {
        case TMsgDlgBtn::mbYes: return mrYes;
        case TMsgDlgBtn::mbNo: return mrNo;
        case TMsgDlgBtn::mbOK: return mrOk;
        case TMsgDlgBtn::mbCancel: return mrCancel;
        case TMsgDlgBtn::mbAbort: return mrAbort;
        case TMsgDlgBtn::mbRetry: return mrRetry;
        case TMsgDlgBtn::mbIgnore: return mrIgnore;
        case TMsgDlgBtn::mbAll: return mrAll;
        case TMsgDlgBtn::mbNoToAll: return mrNoToAll;
        case TMsgDlgBtn::mbYesToAll: return mrYesToAll;
        case TMsgDlgBtn::mbHelp: return mrNone;
    }
    return mrNone;
}

std::string MessageDlgCaption(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::mtWarning: return "Warning";
        case TMsgDlgType::mtError: return "Error";
        case TMsgDlgType::mtInformation: return "Information";
        case TMsgDlgType::mtConfirmation: return "Confirm";
        case TMsgDlgType::mtCustom: break;
    }
    return ApplicationTitle();
}

std::string MsgDlgButtonCaption(TMsgDlgBtn b) {
    switch (b) {
        case TMsgDlgBtn::mbYes: return "&Yes";
        case TMsgDlgBtn::mbNo: return "&No";
        case TMsgDlgBtn::mbOK: return "OK";
        case TMsgDlgBtn::mbCancel: return "Cancel";
        case TMsgDlgBtn::mbAbort: return "&Abort";
        case TMsgDlgBtn::mbRetry: return "&Retry";
        case TMsgDlgBtn::mbIgnore: return "&Ignore";
        case TMsgDlgBtn::mbAll: return "&All";
        case TMsgDlgBtn::mbNoToAll: return "N&o to All";
        case TMsgDlgBtn::mbYesToAll: return "Yes to &All";
        case TMsgDlgBtn::mbHelp: return "&Help";
    }
    return {};
}

std::vector<TMsgDlgBtn> MsgDlgButtonList(TMsgDlgButtons buttons) {
    std::vector<TMsgDlgBtn> list;
    for (int i = 0; i <= static_cast<int>(TMsgDlgBtn::mbHelp); ++i) {
        auto b = static_cast<TMsgDlgBtn>(i);
        if (buttons.Contains(b)) list.push_back(b);
    }
    return list;
}

IDialogService* SetDialogService(IDialogService* service) {
    IDialogService* old = Installed();
    Installed() = service;
    return old;
}

IDialogService& DialogService() {
    IDialogService* s = Installed();
    return s ? *s : Silent();
}

namespace {

int& ShowingDepth() {
    static int depth = 0;
    return depth;
}

// Counts a box or dialog as up for as long as it lives.
struct TShowing {
    TShowing() { ++ShowingDepth(); }
    ~TShowing() { --ShowingDepth(); }
    TShowing(const TShowing&) = delete;
    TShowing& operator=(const TShowing&) = delete;
};

}  // namespace

bool ServiceDialogShowing() { return ShowingDepth() > 0; }

int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    TShowing up;
    return DialogService().MessageBox(text, caption, flags);
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
    TShowing up;
    return DialogService().MessageDlg(text, type, buttons, helpContext);
}

void ShowMessage(const std::string& text) {
    TShowing up;
    DialogService().ShowMessage(text);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    TShowing up;
    return DialogService().InputQuery(caption, prompt, value);
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue) {
    std::string value = defaultValue;
    if (!InputQuery(caption, prompt, value)) return defaultValue;
    return value;
}

bool OpenFileDialog(TFileDialogRequest& request) {
    TShowing up;
    return DialogService().OpenFileDialog(request);
}
bool SaveFileDialog(TFileDialogRequest& request) {
    TShowing up;
    return DialogService().SaveFileDialog(request);
}
bool PromptForFileName(std::string& fileName, const std::string& filter, const std::string& defaultExt,
                       const std::string& title, const std::string& initialDir, bool saveDialog) {
    TFileDialogRequest r;
    r.Title = title;
    r.Filter = filter;
    r.DefaultExt = defaultExt;
    r.InitialDir = initialDir;
    r.FileName = fileName;
    r.Options = ofHideReadOnly | ofPathMustExist | (saveDialog ? ofOverwritePrompt : ofFileMustExist);
    bool ok = saveDialog ? SaveFileDialog(r) : OpenFileDialog(r);
    if (ok) fileName = r.FileName;
    return ok;
}

bool BrowseFolderDialog(TFolderDialogRequest& request) {
    TShowing up;
    return DialogService().BrowseFolderDialog(request);
}
bool ColorDialog(TColorDialogRequest& request) {
    TShowing up;
    return DialogService().ColorDialog(request);
}
bool FontDialog(TFontDialogRequest& request) {
    TShowing up;
    return DialogService().FontDialog(request);
}
bool PrintDialog(TPrintDialogRequest& request) {
    TShowing up;
    return DialogService().PrintDialog(request);
}
bool PrinterSetupDialog(TPrinterSetupRequest& request) {
    TShowing up;
    return DialogService().PrinterSetupDialog(request);
}

const std::string& ApplicationTitle() { return Title(); }
void SetApplicationTitle(const std::string& title) { Title() = title; }

std::vector<int> MessageBoxButtons(uint32_t flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {IDOK};
    }
}

int MessageBoxDefaultButton(uint32_t flags) {
    std::vector<int> buttons = MessageBoxButtons(flags);
    size_t n = (flags & MB_DEFMASK) >> 8;
    return n < buttons.size() ? buttons[n] : buttons[0];
}

int MessageBoxEscapeResult(uint32_t flags) {
    std::vector<int> buttons = MessageBoxButtons(flags);
    for (int want : {IDCANCEL, IDNO, IDIGNORE}) {
        for (int b : buttons)
            if (b == want) return b;
    }
    return buttons[0];
}

TModalResult MessageDlgEscapeResult(TMsgDlgButtons buttons) {
    if (buttons.Contains(TMsgDlgBtn::mbCancel)) return mrCancel;
    if (buttons.Contains(TMsgDlgBtn::mbNo)) return mrNo;
    if (buttons.Contains(TMsgDlgBtn::mbOK)) return mrOk;
    for (int i = 0; i <= static_cast<int>(TMsgDlgBtn::mbYesToAll); ++i) {
        auto b = static_cast<TMsgDlgBtn>(i);
        if (buttons.Contains(b)) return ModalResultOfButton(b);
    }
    return mrCancel;
}

std::vector<TFilterEntry> ParseDialogFilter(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos) {
            parts.push_back(filter.substr(start));
            break;
        }
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<TFilterEntry> result;
    if (filter.empty()) return result;
    for (size_t i = 0; i < parts.size(); i += 2) {
        TFilterEntry e;
        e.Description = parts[i];
        std::string masks = i + 1 < parts.size() ? parts[i + 1] : parts[i];
        size_t p = 0;
        while (p <= masks.size()) {
            size_t semi = masks.find(';', p);
            std::string m = masks.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
            size_t a = m.find_first_not_of(' ');
            size_t b = m.find_last_not_of(' ');
            if (a != std::string::npos) e.Masks.push_back(m.substr(a, b - a + 1));
            if (semi == std::string::npos) break;
            p = semi + 1;
        }
        result.push_back(std::move(e));
    }
    return result;
}

std::string ApplyDefaultExt(const std::string& path, const std::string& defaultExt) {
    if (defaultExt.empty() || path.empty()) return path;
    size_t sep = path.find_last_of("/\\");
    size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    if (nameStart >= path.size()) return path;
    if (path.find('.', nameStart) != std::string::npos) return path;
    std::string ext = defaultExt[0] == '.' ? defaultExt.substr(1) : defaultExt;
    return path + "." + ext;
}

}  // namespace fw
