// The in-cell text editor: text with CR LF line breaks, wrapped lines, caret and selection
// moved by keys and mouse, typing with the length limit and the edit mask, clipboard, and one
// level of undo back to the text at the start of the edit. Keys it does not use (Enter, Tab,
// arrows at the text's edges) go on to the grid through OnUnhandledKeyDown.
#include <algorithm>
#include <cmath>

#include "framework/widgets/clipboard.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/window_api.h"
#include "grid/base/text_output.h"
#include "grid/editors/grid_control.h"

namespace grid {

using namespace fw;

namespace {
constexpr double kQuarterStep = 0.25;
constexpr double kJustEnough = 0.0;

bool IsBreakByte(char c) { return c == '\r' || c == '\n'; }
bool IsWordByte(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

}  // namespace

void TgdEditMaskLink::MaskDefsChanged() { box_.DropCachedMask(); }
void TgdEditMaskLink::MaskDefsRemoved() { box_.DropCachedMask(); }

TgdGridEditBox::TgdGridEditBox(TComponent* AOwner) : TgdGridControl(AOwner) { SetCursor(crIBeam); }

TgdGridEditBox::~TgdGridEditBox() {
    destroying_ = true;
    if (caretCreated_) DestroyCaret();
}

// ---- alignment and layout ----

void TgdGridEditBox::SetHorzAlignment(TgdHorzAlignment v) {
    if (v == horzAlignment_) return;
    horzAlignment_ = v;
    Relayout();
    Invalidate();
}

void TgdGridEditBox::SetVertAlignment(TgdVertAlignment v) {
    if (v == vertAlignment_) return;
    vertAlignment_ = v;
    Relayout();
    Invalidate();
}

void TgdGridEditBox::SetWordWrap(TgdWordWrap v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    Relayout();
    Invalidate();
}

int32_t TgdGridEditBox::LineHeight() const {
    auto& c = const_cast<TgdGridEditBox*>(this)->Canvas();
    c.SetFont(*Font());
    return std::max(1, c.TextHeight("Wg"));
}

const TgdTextWidths& TgdGridEditBox::Widths() const {
    if (!widthsValid_ || widths_.Length() != Length() || widthsFont_ != Font()->Revision()) {
        auto& c = const_cast<TgdGridEditBox*>(this)->Canvas();
        c.SetFont(*Font());
        widths_.Assign(text_, c.CharAdvances(text_), c.CharWidth(' '));
        widthsFont_ = Font()->Revision();
        widthsValid_ = true;
    }
    return widths_;
}

bool TgdGridEditBox::MultiLine() const {
    if (wordWrap_ == TgdWordWrap::wwOff) return false;
    int32_t h = LineHeight();
    return Height() - h >= h / 3;
}

void TgdGridEditBox::Relayout() {
    widthsValid_ = false;
    lineStarts_.assign(1, 0);
    if (MultiLine()) {
        auto& c = Canvas();
        c.SetFont(*Font());
        TgdCanvasMeasure m(c);
        TgdIntegerList lines;
        BreakIntoLines(m, text_, Height(), 0, lines, true, horzAlignment_, Width() - 1);
        lineStarts_ = lines.Vector();
        if (lineStarts_.empty()) lineStarts_.assign(1, 0);
    }
    caretAtLineStart_ = caretAtLineStart_ || caretPos_ == 0;
    topLine_ = std::clamp(topLine_, 0, LineCount() - 1);
    lastHeight_ = Height();
}

int32_t TgdGridEditBox::LineOf(int32_t pos) const {
    // The last line starting at or before pos; at the start of a wrapped (not broken) line the
    // caret may belong to the end of the line before.
    auto after = std::upper_bound(lineStarts_.begin() + 1, lineStarts_.end(), pos);
    int32_t line = static_cast<int32_t>(after - lineStarts_.begin()) - 1;
    if (line > 0 && lineStarts_[static_cast<size_t>(line)] == pos) {
        bool hard = pos > 0 && IsBreakByte(text_[static_cast<size_t>(pos - 1)]);
        if (!caretAtLineStart_ && !hard) --line;
    }
    return line;
}

int32_t TgdGridEditBox::CaretLine() const { return LineOf(caretPos_); }

int32_t TgdGridEditBox::LineEnd(int32_t line, bool beforeBreak) const {
    int32_t end = line + 1 < LineCount() ? lineStarts_[static_cast<size_t>(line + 1)] : Length();
    if (beforeBreak) {
        int32_t start = lineStarts_[static_cast<size_t>(line)];
        while (end > start && IsBreakByte(text_[static_cast<size_t>(end - 1)])) --end;
    }
    return end;
}

int32_t TgdGridEditBox::LineX(int32_t line) const {
    int32_t start = lineStarts_[static_cast<size_t>(line)];
    int32_t w = Span(start, LineEnd(line, true));
    int32_t width = Width();
    int32_t margin = horzAlignment_ == TgdHorzAlignment::htaRight ? 1 : 0;
    switch (horzAlignment_) {
        case TgdHorzAlignment::htaRight: return width - margin - w;
        case TgdHorzAlignment::htaCenter: return std::max(0, (width + indent_ - w) / 2 - indent_);
        default: return 0;
    }
}

TPoint TgdGridEditBox::CaretPoint() const {
    int32_t line = CaretLine();
    int32_t start = lineStarts_[static_cast<size_t>(line)];
    if (MultiLine()) return {LineX(line) + Span(start, caretPos_), (line - topLine_) * LineHeight()};
    return {SingleLineCaretX(Widths(), scrollPos_, caretPos_, Width(), horzAlignment_ == TgdHorzAlignment::htaRight), 0};
}

int32_t TgdGridEditBox::PositionAt(int32_t x, int32_t y) const {
    int32_t line = MultiLine() ? std::clamp(topLine_ + (y < 0 ? -1 : y / LineHeight()), 0, LineCount() - 1) : 0;
    int32_t start = lineStarts_[static_cast<size_t>(line)];
    int32_t end = MultiLine() ? LineEnd(line, true) : Length();
    int32_t origin;
    if (MultiLine())
        origin = LineX(line);
    else if (horzAlignment_ == TgdHorzAlignment::htaRight)
        origin = Width() - 1 - Span(0, scrollPos_);
    else
        origin = -Span(0, scrollPos_);
    return NearestBoundary(Widths(), start, end, origin, x);
}

void TgdGridEditBox::ScrollToCaret(double step) {
    if (MultiLine()) {
        // Line by line until the caret's line shows.
        topLine_ = TopLineShowingCaret(topLine_, CaretLine(), std::max(1, Height() / LineHeight()), LineCount());
    } else {
        // A caret past an edge scrolls the text one character at a time until it stands
        // the step's share of the width inside that edge (none: just inside it).
        auto& c = Canvas();
        c.SetFont(*Font());
        scrollPos_ = ScrollPosShowingCaret(Widths(), scrollPos_, caretPos_, Width(),
                                           horzAlignment_ == TgdHorzAlignment::htaRight, step, c.TextMetrics().tmOverhang);
    }
    UpdateCaret();
}

void TgdGridEditBox::UpdateCaret() {
    if (!caretCreated_) return;
    TPoint p = CaretPoint();
    SetCaretPos(p.X, p.Y);
}

// ---- text and selection ----

std::string TgdGridEditBox::Text() const {
    size_t nul = text_.find('\0');
    return nul == std::string::npos ? text_ : text_.substr(0, nul);
}

void TgdGridEditBox::SetValue(const std::string& text) {
    if (CanChange(false)) SetText(text, false, false);
}

void TgdGridEditBox::SetEditValue(const std::string& text, bool byUser) {
    if (CanEdit(false)) SetText(text, true, byUser);
}

void TgdGridEditBox::SetText(const std::string& text, bool changed, bool byUser) {
    if (changed && byUser && (allowEdit_ || allowSelect_))
        SaveUndo();
    else
        modified_ = false;
    text_ = text;
    caretPos_ = 0;
    caretAtLineStart_ = true;
    selStart_ = selLength_ = 0;
    anchor_ = 0;
    topLine_ = 0;
    Relayout();
    if (changed) {
        int32_t h = Height();
        FireChanged(true);
        if (OnTextResized) OnTextResized(this, byUser);
        if (Height() != h) Relayout();
    }
    bool right = horzAlignment_ == TgdHorzAlignment::htaRight;
    scrollPos_ = right ? Length() : 0;
    if (right && !MultiLine()) caretPos_ = anchor_ = selStart_ = Length();
    UpdateCaret();
    Invalidate();
    FireChanged(true);
    FireValueEdited(changed, byUser, false);
}

void TgdGridEditBox::Collapse() {
    selStart_ = caretPos_;
    selLength_ = 0;
    anchor_ = caretPos_;
}

void TgdGridEditBox::MoveCaret(int32_t pos, bool extend, double step) {
    pos = std::clamp(pos, 0, Length());
    caretPos_ = pos;
    if (!extend) anchor_ = pos;
    selStart_ = std::min(anchor_, caretPos_);
    selLength_ = std::abs(caretPos_ - anchor_);
    ScrollToCaret(step);
    Invalidate();
    FireChanged(false);
}

void TgdGridEditBox::SetSelStartChars(int32_t n) {
    if (n < 0 || n > Length()) return;
    caretAtLineStart_ = true;
    MoveCaret(n, false, kQuarterStep);
}

void TgdGridEditBox::SetSelLengthChars(int32_t n) {
    if (n < 0) return;
    n = std::min(n, Length() - selStart_);
    anchor_ = selStart_;
    caretPos_ = selStart_ + n;
    selLength_ = n;
    Invalidate();
    FireChanged(false);
}

std::string TgdGridEditBox::GetSelText() const {
    return text_.substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
}

void TgdGridEditBox::SetSelText(const std::string& s) {
    if (s.empty() && selLength_ == 0) return;
    if (!CanEdit(false)) return;
    text_.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), s);
    caretPos_ = selStart_ + static_cast<int32_t>(s.size());
    Collapse();
    Relayout();
    ScrollToCaret(kQuarterStep);
    Invalidate();
    FireChanged(true);
    FireValueEdited(true, false, false);
}

void TgdGridEditBox::SelectAll() {
    bool right = horzAlignment_ == TgdHorzAlignment::htaRight && !MultiLine();
    caretPos_ = right ? Length() : 0;
    anchor_ = right ? 0 : Length();
    selStart_ = 0;
    selLength_ = Length();
    ScrollToCaret(kJustEnough);
    Invalidate();
    FireChanged(false);
}

bool TgdGridEditBox::SaveUndo() {
    if (!modified_) {
        undoText_ = text_;
        modified_ = true;
    }
    return true;
}

void TgdGridEditBox::AfterChange(double step) {
    Relayout();
    Collapse();
    int32_t h = Height();
    FireChanged(true);
    if (OnTextResized) OnTextResized(this, true);
    if (Height() != h) Relayout();
    ScrollToCaret(step);
    Invalidate();
}

// ---- masks ----

void TgdGridEditBox::SetMaskDefs(TgdMaskDefsComponent* defs) {
    if (defs == maskLink_.MaskDefs()) return;
    maskLink_.SetMaskDefs(defs);
    mask_ = nullptr;
}

void TgdGridEditBox::SetMaskName(const std::string& name) {
    if (name == maskName_) return;
    maskName_ = name;
    mask_ = nullptr;
}

TgdEditMask* TgdGridEditBox::Mask() {
    if (!mask_ && !maskName_.empty() && maskLink_.MaskDefs())
        mask_ = static_cast<TgdEditMask*>(maskLink_.FindMask(maskName_));
    return mask_;
}

bool TgdGridEditBox::MaskAllows(std::string& inserted) {
    TgdEditMask* mask = Mask();
    if (!mask || !mask->Active()) return true;
    if (mask->ValidateInsert(text_, inserted, selStart_ + 1)) return true;
    bool accept = false;
    if (OnInvalidKeys) OnInvalidKeys(this, inserted, accept);
    return accept;
}

// ---- typing, deleting, clipboard, undo ----

bool TgdGridEditBox::InsertTyped(const std::string& typed) {
    int32_t added = static_cast<int32_t>(typed.size()) + (typed == "\r" ? 1 : 0);
    if (maxLength_ > 0 && maxLength_ < Length() + added - selLength_) return false;
    if (!CanEdit(true)) return false;
    std::string inserted = typed;
    if (!MaskAllows(inserted)) return false;
    if (selLength_ > 0) {
        SaveUndo();
        text_.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
        caretPos_ = selStart_;
        Collapse();
    }
    SaveUndo();
    std::string expanded;
    for (char c : inserted) {
        expanded += c;
        if (c == '\r') expanded += '\n';
    }
    text_.insert(static_cast<size_t>(caretPos_), expanded);
    if (!MultiLine() && caretPos_ < scrollPos_) scrollPos_ += static_cast<int32_t>(expanded.size());
    caretPos_ += static_cast<int32_t>(expanded.size());
    caretAtLineStart_ = true;
    AfterChange(kQuarterStep);
    return true;
}

bool TgdGridEditBox::DeleteRange(int32_t from, int32_t count, bool checkByUser, bool byUser) {
    if (count <= 0) return false;
    if (!CanEdit(checkByUser ? byUser : true)) return false;
    SaveUndo();
    text_.erase(static_cast<size_t>(from), static_cast<size_t>(count));
    caretPos_ = from;
    if (scrollPos_ > Length()) scrollPos_ = Length();
    AfterChange(kQuarterStep);
    return true;
}

void TgdGridEditBox::CopyToClipboard() {
    if (selLength_ > 0) Clipboard().SetAsText(GetSelText());
}

void TgdGridEditBox::CutToClipboard(bool byUser) {
    if (selLength_ == 0 || !CanEdit(byUser)) return;
    SaveUndo();
    Clipboard().SetAsText(GetSelText());
    text_.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
    caretPos_ = selStart_;
    AfterChange(kQuarterStep);
    FireChanged(true);
    FireValueEdited(true, byUser, false);
}

void TgdGridEditBox::PasteFromClipboard(bool byUser) {
    if (!Clipboard().HasFormat(CF_TEXT)) return;
    // The clipboard's text goes in as it is (the clipboard itself gives line feeds as CR LF),
    // or not at all when it holds a letter the cell cannot keep.
    std::string s;
    if (!Clipboard().TextToPaste(s)) return;
    if (byUser && maxLength_ > 0 && maxLength_ < Length() + static_cast<int32_t>(s.size()) - selLength_) return;
    if (!CanEdit(byUser)) return;
    if (!MaskAllows(s)) return;
    SaveUndo();
    text_.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), s);
    caretPos_ = selStart_ + static_cast<int32_t>(s.size());
    AfterChange(kQuarterStep);
    FireChanged(true);
    FireValueEdited(true, byUser, true);
}

bool TgdGridEditBox::Undo() {
    if (!modified_) return false;
    bool cancel = false;
    if (OnUndo) OnUndo(this, true, cancel);
    if (cancel) return true;
    std::string old = undoText_;
    SetText(old, false, false);
    if (OnTextResized) OnTextResized(this, true);
    modified_ = false;
    return true;
}

// ---- keys ----

void TgdGridEditBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    const uint16_t pressed = Key;
    TCustomControl::KeyDown(Key, Shift);
    bool changed = false, undone = false;
    if (Key && (allowEdit_ || allowSelect_) && !Shift.Contains(ssAlt)) {
        bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
        bool whole = WholeTextSelected();
        bool multi = MultiLine();
        int32_t line = CaretLine();
        auto consume = [&] { Key = 0; };
        switch (Key) {
            case VK_LEFT:
            case VK_RIGHT: {
                bool left = Key == VK_LEFT;
                if (whole && !shift) break;
                int32_t target;
                if (ctrl)
                    target = left ? WordLeft(caretPos_) : WordRight(caretPos_);
                else
                    target = left ? CharLeft(caretPos_) : CharRight(caretPos_);
                bool atEdge = left ? caretPos_ == 0 : caretPos_ == Length();
                // At a soft wrap boundary the first step moves only between the line's end
                // and the next line's start.
                if (!ctrl && multi && !atEdge) {
                    bool soft = caretPos_ > 0 &&
                                std::binary_search(lineStarts_.begin() + 1, lineStarts_.end(), caretPos_) &&
                                !IsBreakByte(text_[static_cast<size_t>(caretPos_ - 1)]);
                    if (soft && caretAtLineStart_ == left) {
                        caretAtLineStart_ = !left;
                        MoveCaret(caretPos_, shift, kQuarterStep);
                        consume();
                        break;
                    }
                }
                if (atEdge) {
                    // A selecting step (Shift alone) always stays in the editor.
                    if (keyRepeat_ || (shift && !ctrl)) consume();
                    break;
                }
                caretAtLineStart_ = !left || target != caretPos_;
                MoveCaret(target, shift, ctrl ? kJustEnough : kQuarterStep);
                consume();
                break;
            }
            case VK_UP:
            case VK_DOWN: {
                bool up = Key == VK_UP;
                if (!multi || LineCount() == 1 || (whole && !shift)) {
                    if (shift && !ctrl) consume();
                    break;
                }
                if ((up && line == 0) || (!up && line == LineCount() - 1)) {
                    if (keyRepeat_ || shift) consume();
                    break;
                }
                int32_t x = CaretPoint().X;
                int32_t target = PositionAt(x, (line - topLine_ + (up ? -1 : 1)) * LineHeight() + 1);
                if (up && line - 1 < topLine_) target = PositionAt(x, -1);
                caretAtLineStart_ = true;
                MoveCaret(target, shift, kJustEnough);
                consume();
                break;
            }
            case VK_PRIOR:
            case VK_NEXT: {
                bool up = Key == VK_PRIOR;
                if (!multi || (whole && !shift)) {
                    if (shift && !ctrl) consume();
                    break;
                }
                if ((up && line == 0) || (!up && line == LineCount() - 1)) {
                    if (keyRepeat_ || shift) consume();
                    break;
                }
                int32_t page = std::max(1, Height() / LineHeight());
                int32_t targetLine = std::clamp(line + (up ? -page : page), 0, LineCount() - 1);
                topLine_ = std::clamp(topLine_ + (up ? -page : page), 0, LineCount() - 1);
                int32_t x = CaretPoint().X;
                int32_t start = lineStarts_[static_cast<size_t>(targetLine)];
                int32_t best = LastBoundaryNotRightOf(Widths(), start, LineEnd(targetLine, true), LineX(targetLine), x);
                caretAtLineStart_ = true;
                MoveCaret(best, shift, kJustEnough);
                consume();
                break;
            }
            case VK_HOME:
            case VK_END: {
                int32_t target;
                if (ctrl) {
                    target = Key == VK_HOME ? 0 : Length();
                    if (target == caretPos_ || (whole && !shift)) break;
                } else {
                    target = Key == VK_HOME ? lineStarts_[static_cast<size_t>(line)] : LineEnd(line, true);
                    caretAtLineStart_ = Key == VK_HOME;
                }
                MoveCaret(target, shift, kJustEnough);
                consume();
                break;
            }
            case VK_BACK:
                changed = DeleteBackward();
                consume();
                break;
            case VK_DELETE:
                if (shift && !ctrl) {
                    bool before = modified_;
                    CutToClipboard(true);
                    changed = modified_ && !before;
                } else if (selLength_ > 0) {
                    changed = DeleteRange(selStart_, selLength_, false, true);
                } else if (caretPos_ < Length()) {
                    changed = DeleteRange(caretPos_, CharRight(caretPos_) - caretPos_, false, true);
                }
                consume();
                break;
            case VK_RETURN:
                if (ctrl && !shift) {
                    changed = InsertTyped("\r");
                    consume();
                }
                break;
            case VK_INSERT:
                if (ctrl && !shift) {
                    CopyToClipboard();
                    consume();
                } else if (shift && !ctrl) {
                    PasteFromClipboard(true);
                    consume();
                }
                break;
            case VK_ESCAPE:
                if (!ctrl && !shift && Undo()) {
                    undone = true;
                    consume();
                }
                break;
            case VK_F2:
                Collapse();
                Invalidate();
                FireChanged(false);
                consume();
                break;
            default:
                if (ctrl && !shift) {
                    switch (Key) {
                        case 'A': SelectAll(); consume(); break;
                        case 'C': CopyToClipboard(); consume(); break;
                        case 'V': PasteFromClipboard(true); consume(); break;
                        case 'X': CutToClipboard(true); consume(); break;
                        case 'Z':
                            if (Undo()) {
                                undone = true;
                                consume();
                            }
                            break;
                        default: break;
                    }
                }
                break;
        }
    }
    // A held key repeats; the Shift, Ctrl and Alt keys pressed before an arrow do not make
    // that arrow a repeat (Ctrl+Left at the text's start goes on to the grid).
    if (pressed != VK_SHIFT && pressed != VK_CONTROL && pressed != VK_MENU) keyRepeat_ = true;
    PassKeyDown(Key, Shift);
    if (changed || undone) FireChanged(true);
    if (changed) FireValueEdited(true, true, false);
}

bool TgdGridEditBox::DeleteBackward() {
    if (selLength_ > 0) return DeleteRange(selStart_, selLength_, false, true);
    if (caretPos_ <= 0) return false;
    int32_t from = CharLeft(caretPos_);
    return DeleteRange(from, caretPos_ - from, false, true);
}

void TgdGridEditBox::TypeBackspace() {
    if (!allowEdit_ && !allowSelect_) return;
    if (!DeleteBackward()) return;
    FireChanged(true);
    FireValueEdited(true, true, false);
}

void TgdGridEditBox::KeyUp(uint16_t& Key, TShiftState Shift) {
    keyRepeat_ = false;
    TgdGridControl::KeyUp(Key, Shift);
}

void TgdGridEditBox::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    bool inserted = false;
    if (Key) {
        unsigned char k = static_cast<unsigned char>(Key);
        bool control = k == 1 || k == 3 || k == 8 || k == 9 || k == 10 || k == 13 || k == 22 || k == 24 || k == 26 ||
                       k == 27;
        if (!control && (allowEdit_ || allowSelect_)) {
            inserted = InsertTyped(std::string(1, Key));
            Key = 0;
        }
    }
    PassKeyPress(Key);
    if (inserted) {
        FireChanged(true);
        FireValueEdited(true, true, true);
    }
}

int32_t TgdGridEditBox::CharLeft(int32_t pos) const {
    if (pos <= 0) return 0;
    std::string_view t(text_);
    if (pos >= 2 && IsBreakByte(t[static_cast<size_t>(pos - 1)]) && IsBreakByte(t[static_cast<size_t>(pos - 2)]) &&
        t[static_cast<size_t>(pos - 1)] != t[static_cast<size_t>(pos - 2)])
        return pos - 2;
    return pos - 1;
}

int32_t TgdGridEditBox::CharRight(int32_t pos) const {
    if (pos >= Length()) return Length();
    std::string_view t(text_);
    if (pos + 1 < Length() && IsBreakByte(t[static_cast<size_t>(pos)]) && IsBreakByte(t[static_cast<size_t>(pos + 1)]) &&
        t[static_cast<size_t>(pos)] != t[static_cast<size_t>(pos + 1)])
        return pos + 2;
    return pos + 1;
}

int32_t TgdGridEditBox::WordLeft(int32_t pos) const {
    while (pos > 0 && !IsWordByte(text_[static_cast<size_t>(pos - 1)])) --pos;
    while (pos > 0 && IsWordByte(text_[static_cast<size_t>(pos - 1)])) --pos;
    return pos;
}

int32_t TgdGridEditBox::WordRight(int32_t pos) const {
    while (pos < Length() && IsWordByte(text_[static_cast<size_t>(pos)])) ++pos;
    while (pos < Length() && !IsWordByte(text_[static_cast<size_t>(pos)])) ++pos;
    return pos;
}

// ---- mouse ----

void TgdGridEditBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    keyRepeat_ = false;
    if (Button == mbLeft && !Shift.Contains(ssDouble) && (allowEdit_ || allowSelect_)) {
        if (CanFocus() && !Focused()) SetFocus();
        caretPos_ = PositionAt(X, Y);
        caretAtLineStart_ = true;
        MoveCaret(caretPos_, false, kJustEnough);
        selectAnchor_ = caretPos_;
        mouseSelecting_ = true;
        SetCapture(Handle());
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TgdGridEditBox::MouseMove(TShiftState Shift, int X, int Y) {
    if (mouseSelecting_) {
        int32_t pos;
        if (!MultiLine() && X < 0)
            pos = CharLeft(caretPos_);
        else if (!MultiLine() && X >= Width())
            pos = CharRight(caretPos_);
        else
            pos = PositionAt(X, Y);
        anchor_ = selectAnchor_;
        MoveCaret(pos, true, kJustEnough);
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TgdGridEditBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (mouseSelecting_ && Button == mbLeft) {
        mouseSelecting_ = false;
        ReleaseCapture();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TgdGridEditBox::DblClick() {
    SelectAll();
    TCustomControl::DblClick();
}

// ---- focus, size, messages ----

void TgdGridEditBox::DoEnter() {
    if (!caretCreated_) {
        caretCreated_ = CreateCaret(Handle(), 1, LineHeight());
        UpdateCaret();
        if (caretCreated_) ShowCaret(Handle());
    }
    TgdGridControl::DoEnter();
}

void TgdGridEditBox::DoExit() {
    if (caretCreated_) {
        HideCaret(Handle());
        DestroyCaret();
        caretCreated_ = false;
    }
    TgdGridControl::DoExit();
}

void TgdGridEditBox::Resize() {
    TgdGridControl::Resize();
    Relayout();
    ScrollToCaret(kQuarterStep);
}

void TgdGridEditBox::FontChanged() {
    TgdGridControl::FontChanged();
    Relayout();
    Invalidate();
}

void TgdGridEditBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_CUT: CutToClipboard(false); return;
        case WM_COPY: CopyToClipboard(); return;
        case WM_PASTE: PasteFromClipboard(false); return;
        default: TgdGridControl::WndProc(Message);
    }
}

// ---- painting ----

void TgdGridEditBox::PaintText(TCanvas& canvas, const TRect& rect, bool showSelection) {
    canvas.SetFont(*Font());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    int32_t lh = LineHeight();
    bool multi = MultiLine();
    int32_t first = multi ? topLine_ : 0;
    int32_t lines = multi ? LineCount() : 1;
    std::string_view t(text_);
    for (int32_t line = first; line < lines; ++line) {
        int32_t y = rect.Top + (line - first) * lh;
        if (y >= rect.Bottom) break;
        int32_t start = multi ? lineStarts_[static_cast<size_t>(line)] : 0;
        int32_t end = multi ? LineEnd(line, true) : Length();
        int32_t x0;
        if (multi)
            x0 = rect.Left + LineX(line);
        else if (horzAlignment_ == TgdHorzAlignment::htaRight)
            x0 = rect.Left + Width() - 1 - Span(0, scrollPos_);
        else
            x0 = rect.Left - Span(0, scrollPos_);
        // Three runs: before, inside and after the selection.
        int32_t a = std::clamp(selStart_, start, end), b = std::clamp(selStart_ + selLength_, start, end);
        if (!showSelection) a = b = end;
        int32_t runs[4] = {start, a, b, end};
        int32_t x = x0;
        for (int i = 0; i < 3; ++i) {
            std::string run(t.substr(static_cast<size_t>(runs[i]), static_cast<size_t>(runs[i + 1] - runs[i])));
            if (run.empty()) continue;
            int32_t w = Span(runs[i], runs[i + 1]);
            bool sel = i == 1;
            canvas.Brush().SetStyle(sel ? TBrushStyle::bsSolid : TBrushStyle::bsClear);
            if (sel) {
                canvas.Brush().SetColor(clHighlight);
                canvas.FillRect(TRect{x, y, x + w, y + lh});
            }
            canvas.Font().SetColor(sel ? clHighlightText : Font()->Color());
            canvas.TextOut(x, y, run);
            x += w;
        }
    }
    canvas.Font().SetColor(Font()->Color());
}

void TgdGridEditBox::Paint() {
    PaintText(Canvas(), ClientRect(), ShowsFocus());
}

}  // namespace grid
