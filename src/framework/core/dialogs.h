#pragma once
// The dialog service: every message box, input box and common dialog of the program goes
// through one process-wide IDialogService. The program installs the Qt implementation at
// start-up; tests install a scripted one that answers in order and records every box. This
// header is plain C++ so the data layer can talk to the teacher without knowing any window.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/core/set.h"

namespace fw {

// Message-box flags: one button group, one icon, one default button.
enum : uint32_t {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_TYPEMASK = 0x000F,
    MB_ICONHAND = 0x0010,
    MB_ICONERROR = 0x0010,
    MB_ICONSTOP = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONWARNING = 0x0030,
    MB_ICONASTERISK = 0x0040,
    MB_ICONINFORMATION = 0x0040,
    MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_DEFMASK = 0x0F00,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
};

// Message-box results (the same numbers as the modal results below).
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Modal results of forms and MessageDlg.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

enum class TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum class TMsgDlgBtn {
    mbYes = 0, mbNo = 1, mbOK = 2, mbCancel = 3, mbAbort = 4, mbRetry = 5,
    mbIgnore = 6, mbAll = 7, mbNoToAll = 8, mbYesToAll = 9, mbHelp = 10
};

// A set of MessageDlg buttons; bit i is the button with ordinal i.
using TMsgDlgButtons = TSet<TMsgDlgBtn, 11>;

inline constexpr TMsgDlgButtons mbYesNoCancel{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel};
inline constexpr TMsgDlgButtons mbYesNo{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
inline constexpr TMsgDlgButtons mbOKCancel{TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry,
                                                   TMsgDlgBtn::mbIgnore};
inline constexpr TMsgDlgButtons mbOKOnly{TMsgDlgBtn::mbOK};

// The modal result a MessageDlg button gives (mbHelp gives mrNone).
TModalResult ModalResultOfButton(TMsgDlgBtn b);
// The caption of a MessageDlg box: "Warning", "Error", "Information", "Confirm", and the
// application's title for mtCustom.
std::string MessageDlgCaption(TMsgDlgType type);
// The caption of a MessageDlg button, with its accelerator: "&Yes", "&No", "OK", "Cancel",
// "&Abort", "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help".
std::string MsgDlgButtonCaption(TMsgDlgBtn b);
// The buttons of a MessageDlg in screen order.
std::vector<TMsgDlgBtn> MsgDlgButtonList(TMsgDlgButtons buttons);

// --- common dialogs: plain requests, filled in by the service on acceptance ---

enum : uint32_t {
    ofReadOnly = 0x0001,
    ofOverwritePrompt = 0x0002,
    ofHideReadOnly = 0x0004,
    ofNoChangeDir = 0x0008,
    ofAllowMultiSelect = 0x0200,
    ofExtensionDifferent = 0x0400,
    ofPathMustExist = 0x0800,
    ofFileMustExist = 0x1000,
    ofCreatePrompt = 0x2000,
    ofNoReadOnlyReturn = 0x8000,
};

struct TFileDialogRequest {
    std::string Title;
    // "Tests (*.tst)|*.tst|All Files (*.*)|*.*": description and mask pairs.
    std::string Filter;
    int FilterIndex = 1;         // 1-based; the chosen filter on return
    std::string DefaultExt;      // without the dot; added when the typed name has none
    std::string InitialDir;
    std::string FileName;        // proposed name in, chosen path out
    uint32_t Options = ofHideReadOnly;
    std::vector<std::string> Files;  // every chosen path (multi-select), on return
};

struct TFolderDialogRequest {
    std::string Title;           // the prompt above the tree
    std::string InitialFolder;
    std::string Folder;          // chosen folder on return
    bool AllowNewFolder = true;
};

struct TColorDialogRequest {
    int32_t Color = 0;           // TColor in and out
    std::vector<int32_t> CustomColors;
};

struct TFontDialogRequest {
    std::string Name = "Arial";
    int Size = 10;               // points
    int32_t Color = 0;           // TColor
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Charset = 1;             // DEFAULT_CHARSET
    bool ShowEffects = true;     // offer colour, underline and strike-out
};

enum class TPrintRange { prAllPages = 0, prSelection = 1, prPageNums = 2 };

struct TPrintDialogRequest {
    int MinPage = 0;
    int MaxPage = 0;
    int FromPage = 0;
    int ToPage = 0;
    int Copies = 1;
    bool Collate = false;
    bool PrintToFile = false;
    bool AllowPageNums = false;
    bool AllowSelection = false;
    TPrintRange PrintRange = TPrintRange::prAllPages;
    std::string PrinterName;     // chosen printer on return
    std::string FileName;        // the PDF file printer's file: proposed in, chosen out
    // The paper (0.01 inch, portrait; 0 where the dialog reports none), orientation and the
    // printer's own settings (duplex 0 one side, 1 long edge, 2 short edge; tray 0 the
    // printer's choice, else the driver's bin number + 1), in and out.
    int32_t PaperWidth = 0;
    int32_t PaperHeight = 0;
    bool Landscape = false;
    int Duplex = 0;
    int PaperSource = 0;
};

struct TPrinterSetupRequest {
    std::string PrinterName;
    bool Landscape = false;
    int Copies = 1;
    std::string FileName;        // as in the print dialog
    int32_t PaperWidth = 0;
    int32_t PaperHeight = 0;
    int Duplex = 0;
    int PaperSource = 0;
};

// The service behind every box and dialog. Implementations never throw on cancel: a
// cancelled dialog returns false (or IDCANCEL / mrCancel).
class IDialogService {
public:
    virtual ~IDialogService() = default;
    // Returns one of the ID* values for the button pressed.
    virtual int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;
    // Returns the modal result of the button pressed.
    virtual TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                    int helpContext) = 0;
    // A box with the application's title, the text and an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // value holds the default on entry; true with the typed text when the teacher chose OK.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    virtual bool OpenFileDialog(TFileDialogRequest& request) = 0;
    virtual bool SaveFileDialog(TFileDialogRequest& request) = 0;
    virtual bool BrowseFolderDialog(TFolderDialogRequest& request) = 0;
    virtual bool ColorDialog(TColorDialogRequest& request) = 0;
    virtual bool FontDialog(TFontDialogRequest& request) = 0;
    virtual bool PrintDialog(TPrintDialogRequest& request) = 0;
    virtual bool PrinterSetupDialog(TPrinterSetupRequest& request) = 0;
};

// Installs the process-wide service (nullptr restores the built-in one) and returns the
// one installed before.
IDialogService* SetDialogService(IDialogService* service);
// The installed service. Without one, a silent service answers: Cancel where the box has a
// Cancel button, else No where it has No, else OK; every input and common dialog is cancelled.
IDialogService& DialogService();

// True while a box or dialog of the service is up (a window that keeps itself in front, as a
// progress box does, then leaves the front to it).
bool ServiceDialogShowing();

// Conveniences over DialogService().
int MessageBox(const std::string& text, const std::string& caption, uint32_t flags);
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                        int helpContext = 0);
void ShowMessage(const std::string& text);
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
// The typed text, or defaultValue when the teacher cancels.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue);
bool OpenFileDialog(TFileDialogRequest& request);
bool SaveFileDialog(TFileDialogRequest& request);
// The class library's one-call file prompt: fileName holds the proposed name and receives the
// chosen path; false (fileName unchanged) when cancelled. A save prompt asks before
// overwriting; an open prompt accepts only existing files.
bool PromptForFileName(std::string& fileName, const std::string& filter, const std::string& defaultExt,
                       const std::string& title, const std::string& initialDir, bool saveDialog);
bool BrowseFolderDialog(TFolderDialogRequest& request);
bool ColorDialog(TColorDialogRequest& request);
bool FontDialog(TFontDialogRequest& request);
bool PrintDialog(TPrintDialogRequest& request);
bool PrinterSetupDialog(TPrinterSetupRequest& request);

// The title the boxes of ShowMessage carry (the application's title).
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);

// Helpers for implementations of the service.
// The button ids a MessageBox shows for its flags, in screen order (MB_OK gives {IDOK}).
std::vector<int> MessageBoxButtons(uint32_t flags);
// The id of the default button (MB_DEFBUTTONn picks the n-th of MessageBoxButtons).
int MessageBoxDefaultButton(uint32_t flags);
// The answer a box gets when nobody is there to press a button: Cancel, else No, else OK.
int MessageBoxEscapeResult(uint32_t flags);
TModalResult MessageDlgEscapeResult(TMsgDlgButtons buttons);
// Splits a filter string into (description, masks) pairs; masks are separated by ';'.
struct TFilterEntry {
    std::string Description;
    std::vector<std::string> Masks;
};
std::vector<TFilterEntry> ParseDialogFilter(const std::string& filter);
// Adds "." + defaultExt when the name part of path has no extension and defaultExt is set.
std::string ApplyDefaultExt(const std::string& path, const std::string& defaultExt);

}  // namespace fw
