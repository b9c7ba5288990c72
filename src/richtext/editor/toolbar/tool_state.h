#pragma once
// The tool state an editor keeps for its icons (which are disabled, which pressed), the
// action base that reads it, and the abstract ruler through which an editor drives its rulers.
//
// An icon is named by its group code (0x100 .. 0x900; the high byte is the group index) and its
// number 1..15 in the group. Word (group shr 8) of the state holds the group's disabled icons,
// word 16 + (group shr 8) its pressed ones; icon n is bit n.
#include <array>
#include <cstdint>
#include <functional>

#include "framework/widgets/extctrls.h"
#include "richtext/document/rt_editor_base.h"

namespace richtext {

// Icon group codes: the high byte is the group index 1..9.
inline constexpr int rtgStyle = 0x100, rtgAlign = 0x200, rtgEdit = 0x300, rtgFile = 0x400, rtgView = 0x500,
                     rtgRecord = 0x600, rtgParProtect = 0x700, rtgTable = 0x800, rtgNumbering = 0x900;

class TRtRTFTextIo;
class TTextHeader;

class TRtToolState {
public:
    std::array<uint32_t, 32> Words{};

    bool Disabled(int group, int number) const;
    bool Pressed(int group, int number) const;
    // Enables or disables an icon (number > 0) or a whole group (number <= 0), first on the
    // toolbar when there is one.
    void EnableIcon(int group, int number, bool enabled);
    // Presses or releases an icon, first on the toolbar when there is one; answers down.
    bool SetIconDown(int group, int number, bool down);
    // Inverts the icon's pressed bit (a click arrives).
    void TogglePressed(int group, int number);
    void Clear() { Words.fill(0); }

    TRtCustomToolCtrl* ToolBar = nullptr;  // not owned

private:
    static bool Valid(int group) { return (group >> 8) >= 0 && (group >> 8) < 16; }
};

// The base of actions that mirror one icon of an editor: enabled and checked as the editor's
// tool state says.
class TDovraneBasicCustomAction : public fw::TComponent {
public:
    explicit TDovraneBasicCustomAction(fw::TComponent* owner = nullptr) : fw::TComponent(owner) {}
    std::string ClassName() const override { return "TDovraneBasicCustomAction"; }
    // True when the state was taken from the editor (the action's own update event is then
    // skipped); false without an editor or for an icon outside the state's range.
    virtual bool Update();

    const TRtToolState* Editor = nullptr;  // the editor's tool state (not owned)
    int32_t GroupCode = 0;
    int32_t Number = 0;
    bool Enabled = true;
    bool Checked = false;
    std::function<void(TDovraneBasicCustomAction*)> OnUpdate;
};

// The ruler as the editor sees it: six operations, and the positions the editor fills in.
class TRtBasicRulerType : public fw::TPanel {
public:
    explicit TRtBasicRulerType(fw::TComponent* owner) : fw::TPanel(owner) {}
    std::string ClassName() const override { return "TRtBasicRulerType"; }

    virtual void SetRtfEdit(fw::TComponent* editor) = 0;
    virtual void SetPixelsPerInch(int32_t value) = 0;
    // Indents in twips; tableId other than 0 names the table definition of the cursor's cell.
    virtual void SetIndents(int32_t first, int32_t left, int32_t right, int32_t tableId) = 0;
    virtual void SetXOffset(int32_t x) = 0;
    virtual void Recalculate() = 0;
    virtual void SetVisibleRange(int32_t top, int32_t bottom) = 0;

    TRtRTFTextIo* Engine = nullptr;         // the linked editor's text engine
    TTextHeader* Header = nullptr;          // its page header
    fw::TComponent* RtfEdit = nullptr;      // the linked editor
    int32_t PageLeft = 0, PageWidth = 0;    // the page in ruler pixels
    int32_t TextLeft = 0, TextWidth = 0;    // the text area (the cursor cell in a table)
    int32_t CellX = 0, CellWidth = 0;       // the cursor cell's position and width
    int32_t OffsetTop = 0, OffsetBottom = 0;  // vertical offsets of the vertical ruler
};

// The zoom steps of the zoom icons: in by 20 up to 1000 (980 and above go to 1000), out by 20
// down to 10.
int32_t ZoomInStep(int32_t zooming);
int32_t ZoomOutStep(int32_t zooming);

}  // namespace richtext
