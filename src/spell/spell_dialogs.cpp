// The dialog forms: the pictures of the buttons, shared controls and handlers, then the three
// layouts and label tables.
#include "spell/spell_dialogs.h"

#include <utility>
#include <vector>

#include "framework/core/pascal.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/application.h"
#include "framework/widgets/keys.h"
#include "spell/dictionary.h"
#include "spell/oem_text.h"
#include "spell/suggestions.h"

namespace spell {

// ---------------------------------------------------------------- TEnterEdit, TNewListBox

void TEnterEdit::KeyDown(uint16_t& Key, fw::TShiftState Shift) {
    if (Key == fw::VK_RETURN) {
        if (auto* form = dynamic_cast<fw::TCustomForm*>(Owner())) form->SelectNext(this, true);
        Key = 0;
        return;
    }
    if (Shift.Contains(fw::ssCtrl) && (Key == fw::VK_UP || Key == fw::VK_DOWN)) {
        std::string t = Text();
        if (Key == fw::VK_UP) {
            t = fw::UpperCase(t);
        } else {
            t = fw::LowerCase(t);
            if (!t.empty()) t[0] = fw::UpperCase(t.substr(0, 1))[0];
        }
        SetText(t);
        Key = 0;
        return;
    }
    fw::TEdit::KeyDown(Key, Shift);
}

void TEnterEdit::KeyPress(char& Key) {
    if (Key == '\r') {
        Key = 0;
        return;
    }
    fw::TEdit::KeyPress(Key);
}

TNewListBox::TNewListBox(fw::TComponent* owner) : fw::TListBox(owner) {}

void TNewListBox::Changed() {
    if (ItemIndex() >= 0 && OnChange) OnChange(this);
}

void TNewListBox::DoClick() {
    fw::TListBox::DoClick();
    Changed();
}

void TNewListBox::KeyUp(uint16_t& Key, fw::TShiftState Shift) {
    fw::TListBox::KeyUp(Key, Shift);
    Changed();
}

// ---------------------------------------------------------------- button pictures

namespace {

// The pictures of the "Spell Checker" buttons, drawn here: replace (a tick), add (a plus),
// skip once (one arrowhead), skip always (two), suggest (a light bulb) and close (a cross).
enum class TSpellGlyph : uint8_t { sgReplace, sgAdd, sgSkip, sgSkipAll, sgSuggest, sgClose };

struct TGlyphShape {
    fw::TColor Color;
    std::vector<fw::TPoint> Points;
};

const std::vector<TGlyphShape>& SpellGlyphShapes(TSpellGlyph which) {
    constexpr fw::TColor kGreen = 0x00A000, kBlue = 0xC06000, kOrange = 0x0080FF, kRed = 0x0000D0;
    // In the order of TSpellGlyph.
    static const std::vector<TGlyphShape> shapes[] = {
        {{kGreen, {{1, 8}, {3, 6}, {6, 9}, {12, 2}, {14, 4}, {6, 13}}}},
        {{kBlue,
          {{6, 2}, {10, 2}, {10, 6}, {14, 6}, {14, 10}, {10, 10}, {10, 14}, {6, 14}, {6, 10}, {2, 10}, {2, 6}, {6, 6}}}},
        {{kOrange, {{4, 2}, {12, 8}, {4, 14}}}},
        {{kOrange, {{1, 2}, {8, 8}, {1, 14}}}, {kOrange, {{8, 2}, {15, 8}, {8, 14}}}},
        {{fw::clYellow, {{5, 1}, {10, 1}, {13, 4}, {13, 8}, {10, 11}, {5, 11}, {2, 8}, {2, 4}}},
         {fw::clGray, {{5, 12}, {10, 12}, {10, 14}, {5, 14}}}},
        {{kRed,
          {{2, 4}, {4, 2}, {8, 6}, {12, 2}, {14, 4}, {10, 8}, {14, 12}, {12, 14}, {8, 10}, {4, 14}, {2, 12}, {6, 8}}}},
    };
    return shapes[static_cast<size_t>(which)];
}

// A 16 x 16 picture of filled shapes outlined in black on a clear ground: the bottom-left pixel
// stays clear, so a bitmap button leaves the ground out.
fw::TBitmap SpellButtonGlyph(TSpellGlyph which) {
    fw::TBitmap glyph(16, 16, fw::TPixelFormat::pf24bit);
    fw::TCanvas& c = glyph.Canvas();
    c.Brush().SetColor(fw::clFuchsia);
    c.FillRect(fw::Rect(0, 0, 16, 16));
    c.Pen().SetColor(fw::clBlack);
    for (const TGlyphShape& shape : SpellGlyphShapes(which)) {
        c.Brush().SetColor(shape.Color);
        c.Polygon(shape.Points);
    }
    return glyph;
}

}  // namespace

// ---------------------------------------------------------------- TAbsSpellDialog

void TAbsSpellDialog::SetLabels() {
    // The forms keep their own captions for the first language; the others have none yet.
    if (LabelLanguage != 0) SetCaption("Spell Checker");
}

void TAbsSpellDialog::RemoveGlyphs() {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* b = dynamic_cast<fw::TBitBtn*>(Components(i))) b->SetGlyph(fw::TBitmap());
}

void TAbsSpellDialog::SetLabelLanguage(uint8_t index) {
    LabelLanguage = index;
    SetLabels();
}

// ---------------------------------------------------------------- TSpellDialogForm

TSpellDialogForm::TSpellDialogForm(fw::TComponent* owner) : TAbsSpellDialog(owner) {
    SetKeyPreview(true);
    fw::TFont font;
    font.SetName("MS Sans Serif");
    font.SetSize(8);
    font.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
    SetFont(font);
}

fw::TLabel* TSpellDialogForm::MakeLabel(const std::string& name, const std::string& caption, fw::TWinControl* parent,
                                        int left, int top, int width) {
    auto* l = new fw::TLabel(this);
    l->SetName(name);
    l->SetParent(parent);
    l->SetAutoSize(false);
    l->SetCaption(caption);
    l->SetBounds(left, top, width, 16);
    return l;
}

fw::TBitBtn* TSpellDialogForm::MakeButton(const std::string& name, const std::string& caption, fw::TWinControl* parent,
                                          int left, int top, int width, int height,
                                          void (TSpellDialogForm::*handler)(fw::TObject*)) {
    auto* b = new fw::TBitBtn(this);
    b->SetName(name);
    b->SetParent(parent);
    b->SetCaption(caption);
    b->SetBounds(left, top, width, height);
    if (handler) b->OnClick = [this, handler](fw::TObject* s) { (this->*handler)(s); };
    return b;
}

TEnterEdit* TSpellDialogForm::MakeWordEdit(fw::TWinControl* parent, int left, int top) {
    auto* e = new TEnterEdit(this);
    e->SetName("edtWord");
    e->SetParent(parent);
    e->SetBounds(left, top, 177, 20);
    e->OnKeyUp = [this](fw::TObject* s, uint16_t& key, fw::TShiftState shift) { QuickSuggest(s, key, shift); };
    return e;
}

TNewListBox* TSpellDialogForm::MakeSuggestList(fw::TWinControl* parent, int left, int top, int height) {
    auto* l = new TNewListBox(this);
    l->SetName("lstSuggest");
    l->SetParent(parent);
    l->SetBounds(left, top, 177, height);
    l->OnChange = [this](fw::TObject* s) { lstSuggestChange(s); };
    l->OnEnter = [this](fw::TObject* s) { lstSuggestChange(s); };
    l->OnDblClick = [this](fw::TObject* s) { lstSuggestDblClick(s); };
    return l;
}

fw::TPanel* TSpellDialogForm::MakeIconPanel(fw::TWinControl* parent, int left, int top) {
    auto* p = new fw::TPanel(this);
    p->SetName("pnlIcons");
    p->SetParent(parent);
    p->SetBounds(left, top, 177, 23);
    p->SetBevelOuter(fw::TPanelBevel::bvLowered);
    p->SetCaption("");
    struct Accent {
        const char* name;
        char letter;
        int left;
    };
    static const Accent accents[] = {{"btnA", '\xE1', 2},  {"btnE", '\xE9', 23},  {"btnI", '\xED', 44},
                                     {"btnO", '\xF3', 65}, {"btnU", '\xFA', 86},  {"btnN", '\xF1', 133},
                                     {"btnN2", '\xD1', 154}};
    for (const Accent& a : accents) {
        auto* b = new fw::TBitBtn(this);
        b->SetName(a.name);
        b->SetParent(p);
        b->SetCaption(std::string(1, a.letter));
        b->SetBounds(a.left, 2, 20, 19);
        b->SetTabStop(false);
        b->OnClick = [this](fw::TObject* s) { AccentClick(s); };
    }
    return p;
}

void TSpellDialogForm::PlaceAccentPanel(TAccentSet accents, int listHeight) {
    lstSuggest->SetBounds(lstSuggest->Left(), pnlIcons->Top() + 1, lstSuggest->Width(), listHeight);
    pnlIcons->SetVisible(false);
    if (accents.Contains(TAccents::acSpanish)) {
        pnlIcons->SetVisible(true);
        const int h = pnlIcons->Height();
        lstSuggest->SetBounds(lstSuggest->Left(), lstSuggest->Top() + h, lstSuggest->Width(), listHeight - h);
        if (lblSuggestions) lblSuggestions->SetTop(lblSuggestions->Top() + h);
    }
}

void TSpellDialogForm::SetFoundLabel(const std::string& text) { lblFound->SetCaption(text); }
void TSpellDialogForm::SetNotFoundWord(const std::string& text) {
    if (lblNotFound) lblNotFound->SetCaption(text);
}
void TSpellDialogForm::SetReplaceWord(const std::string& text) { edtWord->SetText(text); }
std::string TSpellDialogForm::GetReplaceWord() const { return edtWord->Text(); }

void TSpellDialogForm::FocusReplaceWord() {
    if (btnReplace->CanFocus()) btnReplace->SetFocus();
    if (edtWord->CanFocus()) edtWord->SetFocus();
}

void TSpellDialogForm::EnableSkip() {
    btnSkip->SetEnabled(true);
    btnSkipAll->SetEnabled(true);
}

void TSpellDialogForm::DisableSkip() {
    btnSkip->SetEnabled(false);
    btnSkipAll->SetEnabled(false);
}

void TSpellDialogForm::ClearSuggestions() { lstSuggest->Items().Clear(); }

void TSpellDialogForm::FillSuggestions() {
    const fw::TCursor saved = fw::Screen->Cursor();
    fw::Screen->SetCursor(fw::crHourGlass);
    fw::EnsureApplication()->ProcessMessages();
    lstSuggest->Items().Clear();
    if (TDictionary* dict = SharedDictionary()) {
        auto list = SuggestWords(*dict, edtWord->Text(), SuggestionCount);
        lstSuggest->Items().Assign(*list);
        if (list->Count() > 0) edtWord->SetText((*list)[0]);
    }
    if (btnReplace->CanFocus()) btnReplace->SetFocus();
    fw::Screen->SetCursor(saved);
}

void TSpellDialogForm::lstSuggestChange(fw::TObject*) {
    const int i = lstSuggest->ItemIndex();
    if (i >= 0) edtWord->SetText(lstSuggest->Items()[i]);
}

void TSpellDialogForm::lstSuggestDblClick(fw::TObject* s) {
    lstSuggestChange(s);
    btnReplaceClick(s);
}

void TSpellDialogForm::AccentClick(fw::TObject* sender) {
    auto* b = dynamic_cast<fw::TControl*>(sender);
    if (!b || b->Caption().empty()) return;
    edtWord->SetSelText(b->Caption().substr(0, 1));
}

void TSpellDialogForm::QuickSuggest(fw::TObject*, uint16_t& Key, fw::TShiftState Shift) {
    if (Shift.Contains(fw::ssShift) || Shift.Contains(fw::ssAlt) || Shift.Contains(fw::ssCtrl)) return;
    if (!IsWordChar(static_cast<uint8_t>(Key & 0xFF))) return;
    lstSuggest->Items().Clear();
    if (edtWord->Text().empty()) return;
    if (TDictionary* dict = SharedDictionary()) {
        auto list = WordsWithPrefix(*dict, edtWord->Text(), SuggestionCount);
        lstSuggest->Items().Assign(*list);
    }
}

// ---------------------------------------------------------------- TWPSpellDlgForm

TWPSpellDlgForm::TWPSpellDlgForm(fw::TComponent* owner) : TSpellDialogForm(owner) {
    SetCaption("Spell Checker");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetClientWidth(412);
    SetClientHeight(224);
    edtWord = MakeWordEdit(this, 119, 26);
    lstSuggest = MakeSuggestList(this, 119, 72, 137);
    btnReplace = MakeButton("btnReplace", "&Replace", this, 304, 24, 97, 26, &TSpellDialogForm::btnReplaceClick);
    btnAdd = MakeButton("btnAdd", "&Add", this, 304, 56, 97, 26, &TSpellDialogForm::btnAddClick);
    btnSkip = MakeButton("btnSkip", "Skip &Once", this, 304, 88, 97, 26, &TSpellDialogForm::btnSkipClick);
    btnSkipAll = MakeButton("btnSkipAll", "Skip A&lways", this, 304, 120, 97, 26, &TSpellDialogForm::btnSkipAllClick);
    btnSuggest = MakeButton("btnSuggest", "&Suggest", this, 304, 152, 97, 26, &TSpellDialogForm::btnSuggestClick);
    btnClose = MakeButton("btnClose", "Close", this, 304, 184, 97, 26, &TSpellDialogForm::btnCloseClick);
    btnClose->SetCancel(true);
    const std::pair<fw::TBitBtn*, TSpellGlyph> pictures[] = {
        {btnReplace, TSpellGlyph::sgReplace}, {btnAdd, TSpellGlyph::sgAdd},         {btnSkip, TSpellGlyph::sgSkip},
        {btnSkipAll, TSpellGlyph::sgSkipAll}, {btnSuggest, TSpellGlyph::sgSuggest}, {btnClose, TSpellGlyph::sgClose}};
    for (const auto& [button, picture] : pictures) button->SetGlyph(SpellButtonGlyph(picture));
    pnlIcons = MakeIconPanel(this, 120, 48);
    lblFound = MakeLabel("lblFound", "Not found:", this, 8, 8, 100);
    lblFound->SetAlignment(fw::TAlignment::taRightJustify);
    lblNotFound = MakeLabel("lblNotFound", "BadWord", this, 119, 8, 177);
    lblReplace = MakeLabel("lblReplace", "Replace &With:", this, 8, 28, 100);
    lblReplace->SetFocusControl(edtWord);
    lblSuggestions = MakeLabel("lblSuggestions", "Sugg&estions:", this, 8, 74, 100);
    lblSuggestions->SetFocusControl(lstSuggest);
}

void TWPSpellDlgForm::SetLabels() {
    TAbsSpellDialog::SetLabels();
    lblFound->SetCaption("Found");
    lblReplace->SetCaption("Replace &With");
    lblSuggestions->SetCaption("Sugg&estions");
    btnReplace->SetCaption("&Replace");
    btnAdd->SetCaption("&Add");
    btnSkip->SetCaption("Skip &Once");
    btnSkipAll->SetCaption("Skip &Always");
    btnSuggest->SetCaption("&Suggest");
    btnClose->SetCaption("Close");
}

void TWPSpellDlgForm::ShowAccentIcons(TAccentSet accents) { PlaceAccentPanel(accents, 161); }

// ---------------------------------------------------------------- TMSSpellDlg

TMSSpellDlg::TMSSpellDlg(fw::TComponent* owner) : TSpellDialogForm(owner) {
    SetCaption("Spelling");
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    SetClientWidth(512);
    SetClientHeight(242);
    lblFound = MakeLabel("lblFound", "Not in Dictionary:", this, 8, 12, 110);
    edtCurWord = new TEnterEdit(this);
    edtCurWord->SetName("edtCurWord");
    edtCurWord->SetParent(this);
    edtCurWord->SetBounds(120, 8, 230, 20);
    edtCurWord->SetReadOnly(true);
    edtCurWord->SetTabStop(false);
    edtCurWord->SetText("BadWord");
    lblReplace = MakeLabel("lblReplace", "Change &To:", this, 8, 40, 110);
    edtWord = MakeWordEdit(this, 120, 36);
    edtWord->SetWidth(230);
    lblSuggestions = MakeLabel("lblSuggestions", "Suggestio&ns:", this, 8, 90, 110);
    pnlIcons = MakeIconPanel(this, 120, 62);
    lstSuggest = MakeSuggestList(this, 120, 86, 137);
    lstSuggest->SetWidth(230);
    lblReplace->SetFocusControl(edtWord);
    lblSuggestions->SetFocusControl(lstSuggest);
    btnSkip = MakeButton("btnSkip", "&Ignore", this, 362, 8, 68, 24, &TSpellDialogForm::btnSkipClick);
    btnSkipAll = MakeButton("btnSkipAll", "I&gnore All", this, 436, 8, 68, 24, &TSpellDialogForm::btnSkipAllClick);
    btnReplace = MakeButton("btnReplace", "&Change", this, 362, 40, 68, 24, &TSpellDialogForm::btnReplaceClick);
    btnReplaceAll =
        MakeButton("btnReplaceAll", "&Change All", this, 436, 40, 68, 24, &TSpellDialogForm::btnReplaceAllClick);
    btnAdd = MakeButton("btnAdd", "&Add", this, 362, 72, 68, 24, &TSpellDialogForm::btnAddClick);
    btnSuggest = MakeButton("btnSuggest", "&Suggest", this, 436, 72, 68, 24, &TSpellDialogForm::btnSuggestClick);
    btnAutoCorrect = MakeButton("btnAutoCorrect", "AutoCorrect", this, 362, 104, 68, 24, nullptr);
    btnOptions = MakeButton("btnOptions", "&Options...", this, 436, 104, 68, 24, nullptr);
    btnUndo = MakeButton("btnUndo", "Undo Last", this, 362, 136, 68, 24, nullptr);
    btnClose = MakeButton("btnClose", "Cancel", this, 436, 136, 68, 24, &TSpellDialogForm::btnCloseClick);
    btnClose->SetCancel(true);
    btnHelp = MakeButton("btnHelp", "Help", this, 436, 168, 68, 24, nullptr);
    btnHelp->SetKind(fw::TBitBtnKind::bkHelp);
    btnAutoCorrect->SetEnabled(false);
    btnOptions->SetEnabled(false);
    btnUndo->SetEnabled(false);
}

void TMSSpellDlg::SetNotFoundWord(const std::string& text) { edtCurWord->SetText(text); }

void TMSSpellDlg::SetLabels() {
    TAbsSpellDialog::SetLabels();
    lblFound->SetCaption("In Dictionary:");
    lblReplace->SetCaption("Change &To:");
    lblSuggestions->SetCaption("Suggestio&ns:");
    btnReplace->SetCaption("&Change");
    btnReplaceAll->SetCaption("C&hange All");
    btnAdd->SetCaption("&Add");
    btnSkip->SetCaption("&Ignore");
    btnSkipAll->SetCaption("I&gnore All");
    btnSuggest->SetCaption("&Suggest");
    btnClose->SetCaption("Cancel");
    btnAutoCorrect->SetCaption("AutoCorrect");
    btnOptions->SetCaption("&Options");
    btnUndo->SetCaption("&Undo Last");
    btnHelp->SetCaption("Help");
}

void TMSSpellDlg::ShowAccentIcons(TAccentSet accents) { PlaceAccentPanel(accents, 137); }

// ---------------------------------------------------------------- TW96SpellDlg

TW96SpellDlg::TW96SpellDlg(fw::TComponent* owner) : TSpellDialogForm(owner) {
    SetCaption("Spelling");
    SetBorderStyle(fw::TFormBorderStyle::bsNone);
    SetClientWidth(627);
    SetClientHeight(89);
    auto* panel = new fw::TPanel(this);
    panel->SetName("Panel1");
    panel->SetParent(this);
    panel->SetAlign(fw::TAlign::alClient);
    panel->SetCaption("");
    SpeedButton1 = MakeButton("SpeedButton1", "", panel, 4, 4, 25, 25, &TSpellDialogForm::btnSuggestClick);
    SpeedButton1->SetTabStop(false);
    auto* shape = new fw::TShape(this);
    shape->SetName("Shape1");
    shape->SetParent(panel);
    shape->SetBounds(34, 4, 110, 25);
    shape->Brush().SetColor(fw::clBlack);
    lblSpellChk = MakeLabel("lblSpellChk", "Spell Check", panel, 36, 8, 106);
    lblSpellChk->SetAlignment(fw::TAlignment::taCenter);
    lblSpellChk->Font()->SetColor(fw::clWhite);
    lblFound = MakeLabel("lblFound", "&Word in Question:", panel, 8, 38, 120);
    edtWord = MakeWordEdit(panel, 8, 58);
    edtWord->OnExit = [this](fw::TObject* s) { edtWordExit(s); };
    lblFound->SetFocusControl(edtWord);
    lstSuggest = MakeSuggestList(panel, 196, 8, 48);
    pnlIcons = MakeIconPanel(panel, 196, 60);
    btnReplaceAll =
        MakeButton("btnReplaceAll", "Replace All", panel, 384, 8, 76, 24, &TSpellDialogForm::btnReplaceAllClick);
    btnReplace = MakeButton("btnReplace", "&Replace", panel, 384, 36, 76, 24, &TSpellDialogForm::btnReplaceClick);
    btnAdd = MakeButton("btnAdd", "&Add", panel, 466, 8, 76, 24, &TSpellDialogForm::btnAddClick);
    btnSkipAll = MakeButton("btnSkipAll", "S&kip All", panel, 466, 36, 76, 24, &TSpellDialogForm::btnSkipAllClick);
    btnSkip = MakeButton("btnSkip", "Skip &Once", panel, 548, 8, 76, 24, &TSpellDialogForm::btnSkipClick);
    btnClose = MakeButton("btnClose", "Close", panel, 548, 36, 76, 24, &TSpellDialogForm::btnCloseClick);
    btnClose->SetCancel(true);
}

void TW96SpellDlg::SetLabels() {
    TAbsSpellDialog::SetLabels();
    lblSpellChk->SetCaption("Spell Check");
    lblFound->SetCaption("Word Found:");
    btnReplace->SetCaption("&Replace");
    btnReplaceAll->SetCaption("Replace All");
    btnAdd->SetCaption("&Add");
    btnSkip->SetCaption("Skip &Once");
    btnSkipAll->SetCaption("Skip &Always");
    btnClose->SetCaption("&Done");
}

void TW96SpellDlg::ShowAccentIcons(TAccentSet accents) {
    lstSuggest->SetHeight(48);
    pnlIcons->SetVisible(false);
    if (accents.Contains(TAccents::acSpanish)) pnlIcons->SetVisible(true);
    else lstSuggest->SetHeight(48 + pnlIcons->Height());
}

void TW96SpellDlg::edtWordExit(fw::TObject*) {
    if (dynamic_cast<fw::TButton*>(fw::Screen->ActiveControl())) return;
    TDictionary* dict = SharedDictionary();
    if (!dict) return;
    if (dict->CheckWord(AnsiToOem(edtWord->Text()))) {
        lblFound->SetCaption("Word Found:");
        if (btnReplace->CanFocus()) btnReplace->SetFocus();
    } else {
        lblFound->SetCaption("Word in Question:");
    }
}

}  // namespace spell
