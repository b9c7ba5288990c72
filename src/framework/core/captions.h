#pragma once
// Captions made of the teacher's own text (a name, a title, a code, a category).
#include <string>
#include <string_view>

namespace fw {

// The text for a control that reads "&" as the mark of its accelerator (a button, a check
// box, a radio button, a group box, a menu item, a tab, a label, a panel, a grid heading):
// every "&" is doubled, so the control shows the text as it was typed and underlines nothing.
inline std::string EscapeAccelerators(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

}  // namespace fw
