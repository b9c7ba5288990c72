// The editor's tool state (disabled and pressed icons), the action base reading it, and the
// zoom steps of the zoom icons.
#include "richtext/editor/toolbar/tool_state.h"

#include <algorithm>

namespace richtext {

bool TRtToolState::Disabled(int group, int number) const {
    if (!Valid(group) || number < 0 || number > 31) return false;
    return (Words[static_cast<size_t>(group >> 8)] >> number) & 1u;
}

bool TRtToolState::Pressed(int group, int number) const {
    if (!Valid(group) || number < 0 || number > 31) return false;
    return (Words[static_cast<size_t>(16 + (group >> 8))] >> number) & 1u;
}

void TRtToolState::EnableIcon(int group, int number, bool enabled) {
    if (ToolBar) ToolBar->EnableIcon(0, group, number, enabled);
    if (!Valid(group)) return;
    uint32_t& w = Words[static_cast<size_t>(group >> 8)];
    if (number > 0) {
        if (number > 31) return;
        if (enabled)
            w &= ~(1u << number);
        else
            w |= 1u << number;
    } else {
        w = enabled ? 0u : 0xFFFFu;
    }
}

bool TRtToolState::SetIconDown(int group, int number, bool down) {
    if (ToolBar) {
        if (down)
            ToolBar->SelectIcon(0, group, number);
        else
            ToolBar->DeselectIcon(0, group, number);
    }
    if (Valid(group) && number >= 0 && number <= 31) {
        uint32_t& w = Words[static_cast<size_t>(16 + (group >> 8))];
        if (down)
            w |= 1u << number;
        else
            w &= ~(1u << number);
    }
    return down;
}

void TRtToolState::TogglePressed(int group, int number) {
    if (Valid(group) && number >= 0 && number <= 31) Words[static_cast<size_t>(16 + (group >> 8))] ^= 1u << number;
}

bool TDovraneBasicCustomAction::Update() {
    if (!Editor || (GroupCode >> 8) >= 16 || (GroupCode >> 8) < 0 || Number >= 32 || Number < 0) {
        if (OnUpdate) OnUpdate(this);
        return false;
    }
    Enabled = !Editor->Disabled(GroupCode, Number);
    Checked = Editor->Pressed(GroupCode, Number);
    return true;
}

int32_t ZoomInStep(int32_t zooming) { return zooming >= 980 ? 1000 : zooming + 20; }

int32_t ZoomOutStep(int32_t zooming) { return std::max<int32_t>(zooming - 20, 10); }

}  // namespace richtext
