#pragma once
// Placing the controls of the reports library's dialogs built in code: a named control at its
// bounds, and a label sized to its caption.
#include <string>

#include "framework/widgets/stdctrls.h"

namespace reports {

template <class T>
T* Make(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, int l, int t, int w, int h) {
    auto* x = new T(owner);
    if (!name.empty()) x->SetName(name);
    x->SetParent(parent);
    x->SetBounds(l, t, w, h);
    return x;
}

inline fw::TLabel* MakeLabel(fw::TComponent* owner, fw::TWinControl* parent, const std::string& text, int l, int t) {
    auto* x = new fw::TLabel(owner);
    x->SetParent(parent);
    x->SetCaption(text);
    x->SetLeft(l);
    x->SetTop(t);
    return x;
}

}  // namespace reports
