#pragma once
// What the exam dialogs (question, section, test options, test chooser) build their forms
// from: placing named controls, labels, drop-down lists, buttons and menu items, the editors'
// formatting toolbar, the spell
// components with the settings every exam dialog uses, the close question of the editing
// dialogs and the F1 key.
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace fw {
class TMenuItem;
}
namespace richtext {
class TRtToolBar;
}

namespace exams {

// The rest position of the points scroll bar in the question and section dialogs (the middle
// of its 0..1000 range): a step away from it adds or takes a point, then it returns there.
inline constexpr int kPointsRest = 500;

// A control of class T named name on parent, owned by owner, at the bounds given.
template <class T>
T* Place(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, int left, int top, int width,
         int height) {
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

// A label sized to its caption, or wrapped within width when width is above 0.
fw::TLabel* AddLabel(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, const std::string& caption,
                     int left, int top, int width = 0);
// A drop-down list (no typing).
fw::TComboBox* AddList(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, int left, int top,
                       int width);
fw::TButton* AddButton(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name,
                       const std::string& caption, int left, int top, int width, int height, fw::TNotifyEvent onClick);
fw::TMenuItem* AddMenuItem(fw::TComponent* owner, fw::TMenuItem* parent, const std::string& name,
                           const std::string& caption, fw::TNotifyEvent onClick);

// The formatting toolbar over a dialog's rich-text editor, one row of 25 pixels at left, top
// and width: the font name, size and text colour lists and the Bold, Italic, Underline, Left
// and Center icons, nothing else.
richtext::TRtToolBar* PlaceEditorToolBar(fw::TComponent* owner, fw::TWinControl* parent, int left, int top, int width);

// A spell component of class T (plain or rich-text) set up as every exam dialog uses it:
// WordPerfect style, the dictionary beside the program, ten suggestions, the user dictionary
// "CUSTOM.DIC", suggestions and confirmed additions on.
template <class T>
T* AddSpellDialog(fw::TComponent* owner, const std::string& name);

// The editing dialogs close without a question through OK or Cancel (closingByButton set);
// closed any other way they ask "Are you sure you want to cancel?" and No keeps them open.
// A failing question lets the dialog close.
void AskBeforeClosing(bool& closingByButton, bool& canClose);

}  // namespace exams
