#pragma once
// The common-dialog components: open, save, colour, font, print and printer set-up dialogs
// with their properties, each Execute going through the dialog service (so tests answer them
// by script), and the modeless find and replace dialogs, which are forms of their own that
// report the teacher's requests through OnFind and OnReplace.
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/set.h"
#include "framework/core/component.h"
#include "framework/core/dialogs.h"
#include "framework/core/string_list.h"
#include "framework/graphics/font.h"
#include "framework/widgets/controls.h"

namespace fw {

class TCustomForm;
class TEdit;
class TCheckBox;
class TRadioButton;
class TButton;

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    std::string ClassName() const override { return "TOpenDialog"; }
    std::string Title, Filter, DefaultExt, InitialDir, FileName;
    int FilterIndex = 1;
    uint32_t Options = ofHideReadOnly;
    // The chosen files (several with ofAllowMultiSelect).
    const std::vector<std::string>& Files() const { return files_; }
    // True when the teacher chose a file; FileName, Files and FilterIndex then hold the choice.
    virtual bool Execute();

protected:
    TFileDialogRequest Request() const;
    void Take(const TFileDialogRequest& r);
    std::vector<std::string> files_;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner = nullptr) : TOpenDialog(AOwner) {}
    std::string ClassName() const override { return "TSaveDialog"; }
    bool Execute() override;
};

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    std::string ClassName() const override { return "TColorDialog"; }
    TColor Color = clBlack;
    std::vector<TColor> CustomColors;
    bool Execute();
};

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    std::string ClassName() const override { return "TFontDialog"; }
    TFont& Font() { return font_; }
    // Offer colour, underline and strike-out (on by default).
    bool ShowEffects = true;
    bool Execute();

private:
    TFont font_;
};

class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    std::string ClassName() const override { return "TPrintDialog"; }
    int MinPage = 0, MaxPage = 0, FromPage = 0, ToPage = 0, Copies = 1;
    bool Collate = false, PrintToFile = false;
    bool AllowPageNums = false, AllowSelection = false;  // poPageNums, poSelection
    TPrintRange PrintRange = TPrintRange::prAllPages;
    std::string PrinterName;
    bool Execute();
};

class TPrinterSetupDialog : public TComponent {
public:
    explicit TPrinterSetupDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    std::string ClassName() const override { return "TPrinterSetupDialog"; }
    std::string PrinterName;
    bool Landscape = false;
    int Copies = 1;
    bool Execute();
};

// Find and replace options; bit i is the option with ordinal i.
enum class TFindOption : uint8_t {
    frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase, frDisableMatchCase,
    frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frWholeWord, frShowHelp
};
using TFindOptions = TSet<TFindOption, 13>;

// The modeless find dialog: Find Next fires OnFind with frFindNext; Cancel closes it.
class TFindDialog : public TComponent {
public:
    explicit TFindDialog(TComponent* AOwner = nullptr);
    ~TFindDialog() override;
    std::string ClassName() const override { return "TFindDialog"; }
    TFindOptions Options() const { return options_; }
    void SetOptions(TFindOptions o);
    const std::string& FindText() const { return findText_; }
    void SetFindText(const std::string& t);
    // Shows the dialog (modeless) and returns at once; true when it shows.
    bool Execute();
    void CloseDialog();
    // Where the dialog stands on the screen.
    int Left() const;
    int Top() const;
    void SetPosition(int left, int top);
    // The dialog's form (for the teacher's keys in tests; created on first use).
    TCustomForm& Form();

    TNotifyEvent OnFind;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    virtual bool IsReplace() const { return false; }
    // Reads the controls into the options and text.
    void ReadControls();
    void ButtonPressed(int which);
    std::unique_ptr<TCustomForm> form_;
    TEdit* findEdit_ = nullptr;
    TEdit* replaceEdit_ = nullptr;
    TCheckBox* wholeWord_ = nullptr;
    TCheckBox* matchCase_ = nullptr;
    TRadioButton* up_ = nullptr;
    TRadioButton* down_ = nullptr;
    TFindOptions options_{TFindOption::frDown};
    std::string findText_;
    std::string replaceText_;

private:
    void Build();
    void WriteControls();
};

// The modeless replace dialog: also Replace and Replace All (OnReplace with frReplace or
// frReplaceAll).
class TReplaceDialog : public TFindDialog {
public:
    explicit TReplaceDialog(TComponent* AOwner = nullptr) : TFindDialog(AOwner) {}
    std::string ClassName() const override { return "TReplaceDialog"; }
    const std::string& ReplaceText() const { return replaceText_; }
    void SetReplaceText(const std::string& t);
    TNotifyEvent OnReplace;

protected:
    bool IsReplace() const override { return true; }
};

// A short beep of the given kind (MB_OK, MB_ICONSTOP ...).
void MessageBeep(uint32_t type);
// Replaces the sound of MessageBeep (tests count the beeps); returns the handler before.
using TBeepHandler = std::function<void(uint32_t type)>;
TBeepHandler SetBeepHandler(TBeepHandler handler);

}  // namespace fw
