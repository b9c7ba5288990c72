#pragma once
// What the shell's server commands and their windows share: the account check every internet
// command makes first, the transfer-status box around work that is not a post, and placing a
// named control on a form built in code.
#include <string>

#include "framework/widgets/controls.h"

namespace shell {

// The teacher has an on-line account (the account form is offered when not).
bool AccountReady();
// The status box with a message while the program works; hidden again after.
void ShowTransferStatus(const std::string& text);
void HideTransferStatus();

// A control of class T named name (unnamed when empty) on parent at x, y, w, h, with its
// caption when one is given.
template <class T>
T* PlaceControl(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name, const std::string& caption,
                int x, int y, int w, int h) {
    T* c = new T(owner);
    if (!name.empty()) c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    if (!caption.empty()) c->SetCaption(caption);
    return c;
}

}  // namespace shell
