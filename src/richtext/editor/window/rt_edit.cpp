// The editor window control: construction and destruction of what it owns besides the engine,
// the events it fires, edit permission and the attachment of embedded objects.
#include "richtext/editor/window/rt_edit.h"

#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

TRtCustomRtfEdit::TRtCustomRtfEdit(fw::TComponent* owner) : TRtCustomRtfEditPrint(owner), st_(std::make_unique<State>()) {
    TRtEditorEngine& e = Engine();
    st_->ObjectEnv = std::make_unique<TRtObjectEnv>(this, e);
    st_->Caret = std::make_unique<TCaret>(this, &e);
    st_->TextFinder = std::make_unique<TRtTextFinder>();
    st_->Lines = std::make_unique<TRtRtfStrings>(&e);
    BindKeyboardHooks();
    BindScrollingHooks();
}

TRtCustomRtfEdit::~TRtCustomRtfEdit() {
    st_->Lines.reset();
    st_->TextFinder.reset();
    st_->ObjectEnv.reset();
    st_->Caret.reset();
}

TCaret& TRtCustomRtfEdit::Caret() { return *st_->Caret; }
TRtObjectEnv& TRtCustomRtfEdit::ObjectEnv() { return *st_->ObjectEnv; }
TRtTextFinder& TRtCustomRtfEdit::TextFinder() { return *st_->TextFinder; }
TRtRtfStrings& TRtCustomRtfEdit::Lines() { return *st_->Lines; }

void TRtCustomRtfEdit::SetReadOnly(bool value) { Engine().ReadOnly = value; }
bool TRtCustomRtfEdit::GetReadOnly() const { return Engine().ReadOnly; }

void TRtCustomRtfEdit::SetVisible(bool value) { TRtCustomRtfEditPrint::SetVisible(value); }

void TRtCustomRtfEdit::AttachObject(TRtObject* obj, bool& callAgain) {
    (void)callAgain;
    st_->CurrentObject = obj;
}

void TRtCustomRtfEdit::DoHyperLink(const std::string& text, const std::string& stamp, int32_t lineNumber) {
    (void)text, (void)stamp, (void)lineNumber;
}

void TRtCustomRtfEdit::DoEditState(fw::TObject* sender, bool selectionMarked, bool clipboardNotEmpty) {
    (void)sender, (void)selectionMarked, (void)clipboardNotEmpty;
}

void TRtCustomRtfEdit::DoChange() {}

bool TRtCustomRtfEdit::CanEdit() {
    if (GetReadOnly()) return false;
    st_->EditFlag = true;
    Modified = true;
    return true;
}

void TRtCustomRtfEdit::IconSelection(fw::TComponent*, int&, const std::string&, int, int, int) {}
void TRtCustomRtfEdit::ListSelection(fw::TComponent*, int&, const std::string&, int) {}

void TRtCustomRtfEdit::UpdateBackground() {}

}  // namespace richtext
