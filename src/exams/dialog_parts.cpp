// The exam dialogs' shared form parts.
#include "exams/dialog_parts.h"

#include "data/common_helpers.h"
#include "framework/widgets/menus.h"
#include "richtext/editor/toolbar/toolbar_form_values.h"
#include "spell/spell_check.h"
#include "spell/wp_spell_check.h"

namespace exams {

namespace {
constexpr uint8_t kSpellSuggestions = 10;
constexpr int kEditorToolBarHeight = 25;
}  // namespace

fw::TLabel* AddLabel(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, const std::string& caption,
                     int left, int top, int width) {
    auto* label = new fw::TLabel(owner);
    label->SetName(name);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    if (width > 0) {
        label->SetAutoSize(false);
        label->SetBounds(left, top, width, 30);
        label->SetWordWrap(true);
    }
    label->SetCaption(caption);
    return label;
}

fw::TComboBox* AddList(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, int left, int top,
                       int width) {
    auto* combo = Place<fw::TComboBox>(owner, parent, name, left, top, width, 22);
    combo->SetStyle(fw::TComboBoxStyle::csDropDownList);
    return combo;
}

fw::TButton* AddButton(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name,
                       const std::string& caption, int left, int top, int width, int height, fw::TNotifyEvent onClick) {
    auto* button = Place<fw::TButton>(owner, parent, name, left, top, width, height);
    button->SetCaption(caption);
    button->OnClick = std::move(onClick);
    return button;
}

fw::TMenuItem* AddMenuItem(fw::TComponent* owner, fw::TMenuItem* parent, const std::string& name,
                           const std::string& caption, fw::TNotifyEvent onClick) {
    auto* item = new fw::TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

richtext::TRtToolBar* PlaceEditorToolBar(fw::TComponent* owner, fw::TWinControl* parent, int left, int top, int width) {
    using namespace richtext;
    auto* bar = Place<TRtToolBar>(owner, parent, "RtToolBar1", left, top, width, kEditorToolBarHeight);
    ApplyFormValues(*bar, {});
    return bar;
}

template <class T>
T* AddSpellDialog(fw::TComponent* owner, const std::string& name) {
    auto* dialog = new T(owner);
    dialog->SetName(name);
    dialog->SetDialogStyle(spell::TDialogTypes::dtWordPerfect);
    dialog->DictionaryPath = "APPLICATIONPATH";
    dialog->SetSuggestions(kSpellSuggestions);
    dialog->UserDictionary = "CUSTOM.DIC";
    dialog->AutoSuggest = true;
    dialog->ConfirmAdd = true;
    return dialog;
}
template spell::TSpellDlg* AddSpellDialog<spell::TSpellDlg>(fw::TComponent*, const std::string&);
template spell::TWPSpellDlg* AddSpellDialog<spell::TWPSpellDlg>(fw::TComponent*, const std::string&);

void AskBeforeClosing(bool& closingByButton, bool& canClose) {
    if (closingByButton) {
        closingByButton = false;
        return;
    }
    try {
        canClose = data::AskYesNo("Are you sure you want to cancel?");
    } catch (...) {
        canClose = true;
    }
}

}  // namespace exams
