#pragma once
// The abstract bases that toolbars, rulers and the editor window meet through: the editor
// window base TRtCustomRtfEditClass (its edit-box events, edit-box modes and modified flag) and
// the toolbar base TRtCustomToolCtrl. They live with the document so that the toolbar and the
// editor can refer to each other without depending on each other.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/set.h"
#include "framework/core/streams.h"
#include "framework/widgets/controls.h"

namespace richtext {

// Edit-box modes of an editor on a form, in their declared order.
enum class TRtEditBoxMode : uint8_t {
    rtemLimitTextHeight, rtemLimitTextWidth, rtemAutoSizeWidth, rtemAutoSizeHeight, rtemCheckCursorMovement,
    rtemCheckTextFlow
};
using TRtEditBoxModes = fw::TSet<TRtEditBoxMode, 6>;
inline constexpr auto rtemLimitTextHeight = TRtEditBoxMode::rtemLimitTextHeight;
inline constexpr auto rtemLimitTextWidth = TRtEditBoxMode::rtemLimitTextWidth;
inline constexpr auto rtemAutoSizeWidth = TRtEditBoxMode::rtemAutoSizeWidth;
inline constexpr auto rtemAutoSizeHeight = TRtEditBoxMode::rtemAutoSizeHeight;
inline constexpr auto rtemCheckCursorMovement = TRtEditBoxMode::rtemCheckCursorMovement;
inline constexpr auto rtemCheckTextFlow = TRtEditBoxMode::rtemCheckTextFlow;

class TRtCustomRtfEditClass;

// Sender, var NewWidth, var NewHeight, var Change.
using TRtChangeBoxEvent = std::function<void(TRtCustomRtfEditClass*, int32_t&, int32_t&, bool&)>;
// Sender, up (the cursor leaves at the start), var NextBox, the key that moved it.
using TRtCursorLeavesBoxEvent = std::function<void(TRtCustomRtfEditClass*, bool, fw::TComponent*&, char)>;
// Sender and the stream that holds the text flowing out (RTF).
using TRtFlowTextOutOfBox = std::function<void(TRtCustomRtfEditClass*, fw::TStream&)>;
// Sender and var Source: the box whose text flows in.
using TRtFlowTextIntoBox = std::function<void(TRtCustomRtfEditClass*, fw::TComponent*&)>;
// Sender, page number, var text shown in the gap under that page.
using TRtGetPageGapText = std::function<void(TRtCustomRtfEditClass*, int, std::string&)>;

class TRtCustomRtfEditClass : public fw::TCustomControl {
public:
    explicit TRtCustomRtfEditClass(fw::TComponent* owner = nullptr) : fw::TCustomControl(owner) {}
    std::string ClassName() const override { return "TRtCustomRtfEditClass"; }

    // The cursor arrives from another box of an edit-box chain: at the end of the text or at
    // an offset, with the key that moved it there.
    virtual void InputCharAt(bool atEnd, int32_t offset, TRtCustomRtfEditClass* source, char key) = 0;
    virtual void SaveToStreamThenClear(bool clearAfter, fw::TStream& stream) = 0;
    // A toolbar icon (var kind, name, group code, number, id) or list (var kind, text, number).
    virtual void IconSelection(fw::TComponent* sender, int& kind, const std::string& name, int group, int number,
                               int id) = 0;
    virtual void ListSelection(fw::TComponent* sender, int& kind, const std::string& text, int number) = 0;
    virtual void SaveToStream(fw::TStream& stream) = 0;
    virtual void UpdateClientSize() = 0;
    virtual void UpdateToolControls() {}

    TRtChangeBoxEvent OnEditBoxChangeWidth, OnEditBoxChangeHeight;
    TRtCursorLeavesBoxEvent OnEditBoxCursorLeaves;
    TRtFlowTextOutOfBox OnEditBoxTextFlowsOut;
    TRtFlowTextIntoBox OnEditBoxTextFlowsIn;
    TRtGetPageGapText OnGetPageGapText;
    TRtEditBoxModes EditBoxModes;
    bool Modified = false;
};

class TRtCustomToolCtrl;
// Sender and the editor now attached (nil when detached).
using TNotifyRTFEditChangedEvent = std::function<void(TRtCustomToolCtrl*, TRtCustomRtfEditClass*)>;

// Messages a toolbar understands through ToolMessage.
enum : uint32_t {
    rtToolEditChanged = 0xB801,  // lParam: the editor
    rtToolSelectIcon = 0xB802,   // wParam 1 down, else up; lParam: group | number
    rtToolEnableIcon = 0xB803,   // wParam 1 enabled; lParam: group | number
};

class TRtCustomToolCtrl : public fw::TCustomControl {
public:
    explicit TRtCustomToolCtrl(fw::TComponent* owner = nullptr) : fw::TCustomControl(owner) {}
    std::string ClassName() const override { return "TRtCustomToolCtrl"; }

    // Attaches an editor (nil detaches) and fires RTFEditChanged.
    virtual void DoRTFEditChanged(TRtCustomRtfEditClass* editor) {
        RtfEdit = editor;
        if (RTFEditChanged) RTFEditChanged(this, editor);
    }
    // The document's 16 colours as COLORREF values, or nil for the toolbar's own palette.
    virtual void SetColorPalette(const uint32_t* colors) = 0;
    // Presses an icon; answers whether it was pressed before.
    virtual bool SelectIcon(int id, int group, int number) = 0;
    virtual void UpdateEnabledState() {}
    virtual void SetPreviewIcons() {}
    virtual bool DeselectIcon(int id, int group, int number) = 0;
    virtual bool EnableIcon(int id, int group, int number, bool enabled) = 0;
    // Shows a state of the editor: kind 1 font name (text), 2 size, 3 colour, 4 background.
    virtual void UpdateSelection(int kind, const std::string* text, int32_t value) = 0;
    virtual intptr_t ToolMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

    TRtCustomToolCtrl* NextToolBar = nullptr;
    TRtCustomRtfEditClass* RtfEdit = nullptr;  // the attached editor (not owned)
    TNotifyRTFEditChangedEvent RTFEditChanged;
    bool AutoEnabling = false;
};

}  // namespace richtext
