#pragma once
// The kinds of text field the widget tests put a text into (an edit, a masked edit, a memo and
// a combo box), each made the one way on a test form.
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace fieldkinds {

enum class Kind { Edit, MaskEdit, Memo, Combo };

inline const char* KindName(Kind k) {
    switch (k) {
    case Kind::Edit: return "edit";
    case Kind::MaskEdit: return "masked edit";
    case Kind::Memo: return "memo";
    case Kind::Combo: return "combo box";
    }
    return "";
}

// A field of the kind on the form, named "Field" and placed at (10, 10) with the given size; a
// combo box lists comboItem when one is given. The masked edit takes any 24 characters.
inline fw::TWinControl* NewField(fw::TForm& form, Kind kind, int width, int height, const char* comboItem = nullptr) {
    fw::TWinControl* field = nullptr;
    switch (kind) {
    case Kind::Edit: field = new fw::TEdit(&form); break;
    case Kind::MaskEdit: {
        auto* m = new fw::TMaskEdit(&form);
        m->SetEditMask("cccccccccccccccccccccccc;0;_");
        field = m;
        break;
    }
    case Kind::Memo: field = new fw::TMemo(&form); break;
    case Kind::Combo: {
        auto* c = new fw::TComboBox(&form);
        if (comboItem) c->Items().Add(comboItem);
        field = c;
        break;
    }
    }
    field->SetName("Field");
    field->SetParent(&form);
    field->SetBounds(10, 10, width, height);
    return field;
}

}  // namespace fieldkinds
