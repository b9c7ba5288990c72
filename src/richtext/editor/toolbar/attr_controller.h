#pragma once
// The attribute controller of a rich-text editor: a mirror of the character attribute at the
// cursor and of the cursor paragraph's format, offered as properties. Writing a property
// records a change and applies it to the text; every change of the mirror is pushed to the
// editor's tool state (pressed and enabled icons), its toolbar's lists, its horizontal ruler
// and two events.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/component.h"
#include "richtext/document/rt_defs.h"
#include "richtext/editor/toolbar/tool_state.h"

namespace richtext {

class TRtRTFTextPaint;

// Paragraph change mask bits.
enum : uint32_t {
    rtpcIndentLeft = 0x1, rtpcIndentRight = 0x2, rtpcIndentFirst = 0x4, rtpcSpaceBefore = 0x8,
    rtpcMultSpace = 0x10, rtpcSpaceBetween = 0x20, rtpcSpaceAfter = 0x40, rtpcBorder = 0x400,
    rtpcAlignment = 0x800, rtpcParColor = 0x1000, rtpcShading = 0x2000, rtpcOutlineStyle = 0x8000,
    rtpcOutlineLevel = 0x10000, rtpcNextLevel = 0x20000, rtpcPriorLevel = 0x40000, rtpcOutlineOn = 0x80000,
    rtpcOutlineOff = 0x100000, rtpcParId = 0x200000, rtpcKeep = 0x1000000, rtpcProtect = 0x2000000,
};
// Character change mask bits.
enum : uint16_t { rtccFont = 0x1, rtccSize = 0x2, rtccColor = 0x10, rtccBkColor = 0x20, rtccStyle = 0x80 };

class TRtSetModeControl;
using TRtAttrChangeEvent = std::function<void(fw::TComponent* editor, TRtSetModeControl* controller)>;

class TRtSetModeControl : public fw::TPersistent {
public:
    TRtSetModeControl();
    std::string ClassName() const override { return "TRtSetModeControl"; }
    // From another controller, as one change: alignment, border, colours, font name, outline,
    // size, paragraph colour, indents, spacing and ParId.
    void Assign(const fw::TPersistent& source) override;

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    void Apply();
    void UpdateCharAttr();
    void UpdateParAttr();
    // The next refreshes rebuild both mirrors completely (another editor may have used the tools).
    void RequestRebuild() { parRebuild_ = charRebuild_ = true; }

    // ---- properties ----
    WrtStyle Style() const;
    void SetStyle(WrtStyle s);
    TParAlign Alignment() const { return static_cast<TParAlign>(par_.Alignment); }
    void SetAlignment(TParAlign a);
    int32_t Color() const { return charAttr_.Color & 15; }
    void SetColor(int32_t c);
    int32_t BKColor() const { return charAttr_.Color >> 4; }
    void SetBKColor(int32_t c);
    std::string FontName() const;
    void SetFontName(const std::string& name);
    int32_t FontNr() const;
    void SetFontNr(int32_t n);
    int32_t OutlineLevel() const { return par_.NumberLevel & 15; }
    void SetOutlineLevel(int32_t level);
    TRtNumberStyle OutlineStyle() const;
    void SetOutlineStyle(TRtNumberStyle style);
    bool OutlineMode() const { return (par_.Flags & parOutline) != 0; }
    void SetOutlineMode(bool on);
    int32_t Size() const;
    void SetSize(int32_t size);
    int32_t ParColor() const { return par_.ShadingColors >> 4; }
    void SetParColor(int32_t c);
    int32_t ParShading() const { return par_.ParShading; }
    void SetParShading(int32_t s);
    int32_t IndentLeft() const { return par_.IndentLeft; }
    void SetIndentLeft(int32_t v);
    int32_t IndentRight() const { return par_.IndentRight; }
    void SetIndentRight(int32_t v);
    int32_t IndentFirst() const { return par_.IndentFirst; }
    void SetIndentFirst(int32_t v);
    int32_t SpaceBefore() const { return par_.SpaceBefore; }
    void SetSpaceBefore(int32_t v);
    int32_t SpaceAfter() const { return par_.SpaceAfter; }
    void SetSpaceAfter(int32_t v);
    int32_t SpaceBetween() const { return par_.SpaceBetween; }
    void SetSpaceBetween(int32_t v);
    bool MultSpaceBetween() const { return (par_.Flags & parLineSpacingMultiple) != 0; }
    void SetMultSpaceBetween(bool v);
    uint16_t ParId() const { return par_.ParId; }
    void SetParId(uint16_t v);
    bool ParProtect() const { return (par_.Flags & parProtected) != 0; }
    void SetParProtect(bool v);
    bool ParKeep() const { return (par_.Flags & parKeep) != 0; }
    void SetParKeep(bool v);
    // The cursor cell's data; writing changes the marked cells or the cursor cell (no Apply).
    std::string CellName() const;
    void SetCellName(const std::string& name);
    std::string CellCommand() const;
    void SetCellCommand(const std::string& command);
    int32_t CellFormat() const;
    void SetCellFormat(int32_t format);
    void NextLevel();
    void PriorLevel();

    // The pending changes (cleared by Apply and by a refresh of the mirror).
    const TParagraph& ParChange() const { return parChange_; }
    uint32_t ParMask() const { return parMask_; }
    const TAttr& CharChange() const { return charChange_; }
    uint16_t CharMask() const { return charMask_; }
    bool Applying() const { return applying_; }

    // ---- links, set by the editor ----
    TRtRTFTextPaint* Engine = nullptr;
    TRtToolState* Tools = nullptr;           // the editor's tool state (its toolbar inside)
    TRtCustomToolCtrl* ToolBar = nullptr;
    TRtBasicRulerType* HorzRuler = nullptr;
    TRtBasicRulerType* VertRuler = nullptr;
    fw::TComponent* Editor = nullptr;
    bool SelectionPresent = false;           // kept by the editor's edit-state handler
    bool* HiddenToggle = nullptr;            // the editor's hidden toggle, follows the Hidden icon
    bool* RulerRepaint = nullptr;            // the editor's ruler-repaint request
    // Set by the engine when a table's indents changed; the next refresh is complete.
    bool ParAttrsChanged = false;
    uint8_t BulletChar = 108;
    // Apply the paragraph change (record, mask) to the selected paragraphs; true when the text
    // must be laid out again. Without it the editing engine's ApplyParAttr does it (a bare
    // paint engine: the cursor paragraph takes the change).
    std::function<bool(const TParagraph&, uint32_t)> ApplyParAttr;
    // Sets cell name (mask 1), command (2) or format (4) of the marked or cursor cells; the
    // editing engine's SetCellProperties without it.
    std::function<void(const std::string&, const std::string&, int32_t, uint32_t)> SetCellProperties;
    // True while table cells are marked (the border icons then keep their state).
    std::function<bool()> MarkedCells;
    TRtAttrChangeEvent OnCharacterAttrChange, OnParagraphAttrChange;

    // The mirrors.
    const TAttr& CharMirror() const { return charAttr_; }
    const TParagraph& ParMirror() const { return par_; }

private:
    void ParChanged(uint32_t mask) {
        parMask_ |= mask;
        Apply();
    }
    void CharChanged(uint16_t mask) {
        charMask_ |= mask;
        Apply();
    }
    bool ApplyToCursorParagraph();
    void CellProperties(const std::string& name, const std::string& command, int32_t format, uint32_t mask);
    TParagraph* CursorPar() const;

    TAttr charAttr_;
    TParagraph par_;  // leading fields only; its links are never followed
    bool parIsCell_ = false;
    TParagraph* lastPar_ = nullptr;
    int32_t updateCount_ = 0;
    TParagraph parChange_;
    uint32_t parMask_ = 0;
    TAttr charChange_;
    uint16_t charMask_ = 0;
    bool applying_ = false, parRebuild_ = true, charRebuild_ = true;
    int32_t cellX_ = 0, cellWidth_ = 0;
};

}  // namespace richtext
