// Common-dialog components and the find and replace dialogs.
#include "framework/widgets/common_dialogs.h"

#include <QApplication>

#include <algorithm>

#include "framework/graphics/printer.h"

#include "framework/widgets/application.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace fw {

TFileDialogRequest TOpenDialog::Request() const {
    TFileDialogRequest r;
    r.Title = Title;
    r.Filter = Filter;
    r.FilterIndex = FilterIndex;
    r.DefaultExt = DefaultExt;
    r.InitialDir = InitialDir;
    r.FileName = FileName;
    r.Options = Options;
    return r;
}

void TOpenDialog::Take(const TFileDialogRequest& r) {
    FileName = r.FileName;
    FilterIndex = r.FilterIndex;
    files_ = r.Files;
    if (files_.empty() && !FileName.empty()) files_.push_back(FileName);
}

bool TOpenDialog::Execute() {
    TFileDialogRequest r = Request();
    if (!OpenFileDialog(r)) return false;
    Take(r);
    return true;
}

bool TSaveDialog::Execute() {
    TFileDialogRequest r = Request();
    if (!SaveFileDialog(r)) return false;
    Take(r);
    return true;
}

bool TColorDialog::Execute() {
    TColorDialogRequest r;
    r.Color = Color;
    r.CustomColors = CustomColors;
    if (!ColorDialog(r)) return false;
    Color = r.Color;
    CustomColors = r.CustomColors;
    return true;
}

bool TFontDialog::Execute() {
    TFontDialogRequest r;
    r.Name = font_.Name();
    r.Size = font_.Size();
    r.Color = font_.Color();
    r.Bold = font_.Style().Contains(TFontStyle::fsBold);
    r.Italic = font_.Style().Contains(TFontStyle::fsItalic);
    r.Underline = font_.Style().Contains(TFontStyle::fsUnderline);
    r.StrikeOut = font_.Style().Contains(TFontStyle::fsStrikeOut);
    r.Charset = font_.Charset();
    r.ShowEffects = ShowEffects;
    if (!FontDialog(r)) return false;
    font_.SetName(r.Name);
    font_.SetSize(r.Size);
    if (ShowEffects) font_.SetColor(r.Color);
    TFontStyles s;
    if (r.Bold) s.Include(TFontStyle::fsBold);
    if (r.Italic) s.Include(TFontStyle::fsItalic);
    if (r.Underline) s.Include(TFontStyle::fsUnderline);
    if (r.StrikeOut) s.Include(TFontStyle::fsStrikeOut);
    font_.SetStyle(s);
    font_.SetCharset(static_cast<TFontCharset>(r.Charset));
    return true;
}

namespace {

// The printer's choices as a dialog shows them first. The print dialog proposes the last file
// named; the set-up, which prints nothing itself, the file named for the next job or else a
// new one beside the last (so that confirming the set-up never overwrites a printout).
template <class Request>
void ProposePrinter(Request& r, bool setup) {
    TPrinter& p = Printer();
    if (r.PrinterName.empty()) r.PrinterName = p.PrinterName();
    r.FileName = !setup ? p.ProposedFileName() : !p.FileName().empty() ? p.FileName() : p.NewOutputFileName();
    r.PaperWidth = p.PaperWidth();
    r.PaperHeight = p.PaperHeight();
    r.Duplex = static_cast<int>(p.Duplex());
    r.PaperSource = p.PaperSource();
}

// The teacher's choices become the printer's: the printer picked, the file named for the PDF
// file printer, and the paper, orientation, duplex and tray where the dialog reports them.
template <class Request>
void TakePrinter(const Request& r) {
    TPrinter& p = Printer();
    if (p.Printing()) return;
    const std::vector<std::string> printers = p.Printers();
    const auto chosen = std::find(printers.begin(), printers.end(), r.PrinterName);
    if (!r.PrinterName.empty() && chosen != printers.end()) p.SetPrinterIndex(static_cast<int>(chosen - printers.begin()));
    if (p.PrinterName() == PdfPrinterName && !r.FileName.empty()) p.SetFileName(r.FileName);
    if (r.PaperWidth > 0 && r.PaperHeight > 0) {
        p.SetPaperSize(r.PaperWidth, r.PaperHeight);
        p.SetOrientation(r.Landscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait);
        p.SetDuplex(static_cast<TPrinterDuplex>(std::clamp(r.Duplex, 0, 2)));
        p.SetPaperSource(r.PaperSource);
    }
}

}  // namespace

bool TPrintDialog::Execute() {
    TPrintDialogRequest r;
    r.MinPage = MinPage;
    r.MaxPage = MaxPage;
    r.FromPage = FromPage;
    r.ToPage = ToPage;
    r.Copies = Copies;
    r.Collate = Collate;
    r.PrintToFile = PrintToFile;
    r.AllowPageNums = AllowPageNums;
    r.AllowSelection = AllowSelection;
    r.PrintRange = PrintRange;
    r.PrinterName = PrinterName;
    ProposePrinter(r, false);
    r.Landscape = Printer().Orientation() == TPrinterOrientation::poLandscape;
    if (!PrintDialog(r)) return false;
    FromPage = r.FromPage;
    ToPage = r.ToPage;
    Copies = r.Copies;
    Collate = r.Collate;
    PrintToFile = r.PrintToFile;
    PrintRange = r.PrintRange;
    PrinterName = r.PrinterName;
    TakePrinter(r);
    return true;
}

bool TPrinterSetupDialog::Execute() {
    TPrinterSetupRequest r;
    r.PrinterName = PrinterName;
    r.Landscape = Landscape || Printer().Orientation() == TPrinterOrientation::poLandscape;
    r.Copies = Copies;
    ProposePrinter(r, true);
    if (!PrinterSetupDialog(r)) return false;
    PrinterName = r.PrinterName;
    Landscape = r.Landscape;
    Copies = r.Copies;
    TakePrinter(r);
    return true;
}

// ---------------------------------------------------------------------------------------
// Find and replace

TFindDialog::TFindDialog(TComponent* AOwner) : TComponent(AOwner) {}

TFindDialog::~TFindDialog() = default;

TCustomForm& TFindDialog::Form() {
    if (!form_) Build();
    return *form_;
}

void TFindDialog::Build() {
    bool replace = IsReplace();
    form_ = std::make_unique<TForm>(nullptr);
    TCustomForm& f = *form_;
    f.SetName(replace ? "ReplaceDialog" : "FindDialog");
    f.SetCaption(replace ? "Replace" : "Find");
    f.SetBorderStyle(TFormBorderStyle::bsDialog);
    f.SetFormStyle(TFormStyle::fsStayOnTop);
    f.SetBounds(0, 0, replace ? 360 : 360, replace ? 150 : 120);
    f.SetPosition(TPosition::poMainFormCenter);
    auto label = [&](const std::string& text, int top, TWinControl* focus) {
        auto* l = new TLabel(&f);
        l->SetParent(&f);
        l->SetCaption(text);
        l->SetBounds(8, top + 3, 80, 13);
        l->SetFocusControl(focus);
    };
    findEdit_ = new TEdit(&f);
    findEdit_->SetName("FindEdit");
    findEdit_->SetParent(&f);
    findEdit_->SetBounds(90, 8, 170, 21);
    label("Fi&nd what:", 8, findEdit_);
    int top = 36;
    if (replace) {
        replaceEdit_ = new TEdit(&f);
        replaceEdit_->SetName("ReplaceEdit");
        replaceEdit_->SetParent(&f);
        replaceEdit_->SetBounds(90, 36, 170, 21);
        label("Re&place with:", 36, replaceEdit_);
        top = 64;
    }
    wholeWord_ = new TCheckBox(&f);
    wholeWord_->SetName("WholeWordCheck");
    wholeWord_->SetParent(&f);
    wholeWord_->SetCaption("Match &whole word only");
    wholeWord_->SetBounds(8, top + 10, 160, 17);
    matchCase_ = new TCheckBox(&f);
    matchCase_->SetName("MatchCaseCheck");
    matchCase_->SetParent(&f);
    matchCase_->SetCaption("Match &case");
    matchCase_->SetBounds(8, top + 32, 160, 17);
    if (!replace) {
        auto* group = new TGroupBox(&f);
        group->SetName("DirectionGroup");
        group->SetParent(&f);
        group->SetCaption("Direction");
        group->SetBounds(170, top, 90, 48);
        up_ = new TRadioButton(&f);
        up_->SetName("UpRadio");
        up_->SetParent(group);
        up_->SetCaption("&Up");
        up_->SetBounds(8, 20, 38, 17);
        down_ = new TRadioButton(&f);
        down_->SetName("DownRadio");
        down_->SetParent(group);
        down_->SetCaption("&Down");
        down_->SetBounds(46, 20, 44, 17);
    }
    auto button = [&](const std::string& name, const std::string& caption, int top, int which) {
        auto* b = new TButton(&f);
        b->SetName(name);
        b->SetParent(&f);
        b->SetCaption(caption);
        b->SetBounds(272, top, 80, 23);
        b->OnClick = [this, which](TObject*) { ButtonPressed(which); };
        return b;
    };
    button("FindNextButton", "&Find Next", 8, 0)->SetDefault(true);
    if (replace) {
        button("ReplaceButton", "&Replace", 36, 1);
        button("ReplaceAllButton", "Replace &All", 64, 2);
        button("CancelButton", "Cancel", 92, 3)->SetCancel(true);
    } else {
        button("CancelButton", "Cancel", 36, 3)->SetCancel(true);
    }
    f.OnClose = [this](TObject*, TCloseAction& action) {
        action = TCloseAction::caHide;
        ReadControls();
        if (OnClose) OnClose(this);
    };
    WriteControls();
}

void TFindDialog::WriteControls() {
    if (!form_) return;
    findEdit_->SetText(findText_);
    if (replaceEdit_) replaceEdit_->SetText(replaceText_);
    wholeWord_->SetChecked(options_.Contains(TFindOption::frWholeWord));
    matchCase_->SetChecked(options_.Contains(TFindOption::frMatchCase));
    wholeWord_->SetVisible(!options_.Contains(TFindOption::frHideWholeWord));
    matchCase_->SetVisible(!options_.Contains(TFindOption::frHideMatchCase));
    wholeWord_->SetEnabled(!options_.Contains(TFindOption::frDisableWholeWord));
    matchCase_->SetEnabled(!options_.Contains(TFindOption::frDisableMatchCase));
    if (up_) {
        bool downward = options_.Contains(TFindOption::frDown);
        (downward ? down_ : up_)->SetChecked(true);
        up_->Parent()->SetVisible(!options_.Contains(TFindOption::frHideUpDown));
        up_->Parent()->SetEnabled(!options_.Contains(TFindOption::frDisableUpDown));
    }
}

void TFindDialog::ReadControls() {
    if (!form_) return;
    findText_ = findEdit_->Text();
    if (replaceEdit_) replaceText_ = replaceEdit_->Text();
    auto set = [&](TFindOption o, bool v) { v ? options_.Include(o) : options_.Exclude(o); };
    set(TFindOption::frWholeWord, wholeWord_->Checked());
    set(TFindOption::frMatchCase, matchCase_->Checked());
    // The replace dialog searches downward, as the classic one does.
    if (up_) set(TFindOption::frDown, down_->Checked());
}

void TFindDialog::SetOptions(TFindOptions o) {
    options_ = o;
    WriteControls();
}

void TFindDialog::SetFindText(const std::string& t) {
    findText_ = t;
    if (form_) findEdit_->SetText(t);
}

void TReplaceDialog::SetReplaceText(const std::string& t) {
    replaceText_ = t;
    if (form_ && replaceEdit_) replaceEdit_->SetText(t);
}

bool TFindDialog::Execute() {
    TCustomForm& f = Form();
    WriteControls();
    if (!f.Visible()) {
        f.Show();
        if (OnShow) OnShow(this);
    } else
        f.BringToFront();
    f.SetActiveControl(findEdit_);
    findEdit_->SelectAll();
    return true;
}

void TFindDialog::CloseDialog() {
    if (form_ && form_->Visible()) form_->Close();
}

int TFindDialog::Left() const { return form_ ? form_->Left() : 0; }
int TFindDialog::Top() const { return form_ ? form_->Top() : 0; }

void TFindDialog::SetPosition(int left, int top) {
    TCustomForm& f = Form();
    f.SetPosition(TPosition::poDesigned);
    f.SetBounds(left, top, f.Width(), f.Height());
}

void TFindDialog::ButtonPressed(int which) {
    ReadControls();
    options_.Exclude(TFindOption::frFindNext).Exclude(TFindOption::frReplace).Exclude(TFindOption::frReplaceAll);
    switch (which) {
    case 0:
        options_.Include(TFindOption::frFindNext);
        if (OnFind) OnFind(this);
        break;
    case 1:
        options_.Include(TFindOption::frReplace);
        if (auto* r = dynamic_cast<TReplaceDialog*>(this); r && r->OnReplace) r->OnReplace(this);
        break;
    case 2:
        options_.Include(TFindOption::frReplaceAll);
        if (auto* r = dynamic_cast<TReplaceDialog*>(this); r && r->OnReplace) r->OnReplace(this);
        break;
    default: CloseDialog(); break;
    }
}

namespace {
TBeepHandler gBeepHandler;
}

TBeepHandler SetBeepHandler(TBeepHandler handler) {
    TBeepHandler old = std::move(gBeepHandler);
    gBeepHandler = std::move(handler);
    return old;
}

void MessageBeep(uint32_t type) {
    if (gBeepHandler) gBeepHandler(type);
    else if (QCoreApplication::instance()) QApplication::beep();
}

}  // namespace fw
