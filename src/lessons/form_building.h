#pragma once
// Making a named control of a planner dialog in one call: owner, parent, component name (the
// name the form driver finds it by), caption and bounds.
#include <string>

#include "framework/widgets/controls.h"

namespace lessons {

template <class T>
T* MakeControl(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, const std::string& caption,
               int x, int y, int w, int h) {
    T* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    if (!caption.empty()) c->SetCaption(caption);
    c->SetBounds(x, y, w, h);
    return c;
}

}  // namespace lessons
