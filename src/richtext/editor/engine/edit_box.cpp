// The edit-box modes: an editor on a form that grows with its text, refuses text that does not
// fit, or passes overflowing text on to a following box and pulls text back from it. A copy of
// the text as it was after the last check that fitted is kept, so that an edit which makes a
// box overflow can be taken back whole.
#include <algorithm>

#include "framework/core/streams.h"
#include "richtext/document/rt_editor_base.h"
#include "richtext/editor/engine/paint_engine.h"

namespace richtext {

namespace {

// Set while a box passes text on: the next box does not react to cursor moves it causes.
bool textFlowingOut = false;

bool ModesNeedEngine(const TRtEditBoxModes& m) {
    return !m.Empty() && m != TRtEditBoxModes{rtemCheckCursorMovement};
}

}  // namespace

void TRtRTFTextPaint::TakeEditBoxCopy() {
    if (!OverflowEngine || EditBoxRestoring) return;
    // Only a box that takes an overflowing edit back reads the copy (a limited height, or text
    // passed on to a box that may not take it): a box that only wraps or grows keeps none, as a
    // copy of its whole text at every key would cost a long text's length at every key.
    const TRtEditBoxModes modes = Editor ? Editor->EditBoxModes : TRtEditBoxModes{};
    if (!modes.Contains(rtemLimitTextHeight) && !modes.Contains(rtemCheckTextFlow)) return;
    OverflowEngine->Assign(*this);
    OverflowCursor = CursorPosition();
    OverflowWritingAttr = WritingAttr;
}

void TRtRTFTextPaint::UpdateEditBoxMode() {
    if (Editor && ModesNeedEngine(Editor->EditBoxModes)) {
        if (!OverflowEngine) OverflowEngine = std::make_unique<TRtRTFTextIo>();
        EditBoxActive = true;
        EditBoxCheckPending = true;
        EditBoxOverflow = false;
        TakeEditBoxCopy();
        CheckEditBox();
    } else {
        OverflowEngine.reset();
        EditBoxActive = false;
    }
    EditBoxCheckPending = false;
}

bool TRtRTFTextPaint::CheckEditBox() {
    if (!OverflowEngine || !Editor || EditBoxCheckSuppressed || EditBoxChecking) return EditBoxOverflow;
    EditBoxChecking = true;
    EditBoxCheckPending = false;
    TRtCustomRtfEditClass& ed = *Editor;
    const TRtEditBoxModes modes = ed.EditBoxModes;
    auto formattedPixels = [&] { return LayoutToScreen(FormattedTextHeight); };
    // Restores the copy: the edit that made the box overflow disappears whole.
    auto refuse = [&] {
        EditBoxRestoring = true;
        Assign(*OverflowEngine);
        MoveCursorToOffset(OverflowCursor);
        WritingAttr = OverflowWritingAttr;
        EditBoxRestoring = false;
        ReformatAll();
        if (OnCaretMoved) OnCaretMoved();
        RequestUpdate(3);
    };
    try {
        // 1. automatic size
        if (modes.Contains(rtemAutoSizeWidth)) {
            int32_t widest = 0;
            for (TParagraph* p = Paragraphs; p; p = p->Next) {
                int32_t w = 0;
                for (TLine* l = p->FirstLine; l; l = l->Next) w += LineTextWidth(l);
                widest = std::max(widest, w);
            }
            int32_t w = LayoutToScreen(widest) + 16, h = ed.Height();
            if (w != ed.Width()) {
                bool change = true;
                if (ed.OnEditBoxChangeWidth) ed.OnEditBoxChangeWidth(&ed, w, h, change);
                if (change) {
                    ed.SetBounds(ed.Left(), ed.Top(), w, h);
                    ed.UpdateClientSize();
                }
            }
        }
        if (modes.Contains(rtemAutoSizeHeight)) {
            int32_t w = ed.Width(), h = formattedPixels() + 4;
            if (h != ed.Height()) {
                bool change = true;
                if (ed.OnEditBoxChangeHeight) ed.OnEditBoxChangeHeight(&ed, w, h, change);
                if (change) {
                    ed.SetBounds(ed.Left(), ed.Top(), w, h);
                    ed.UpdateClientSize();
                }
            }
        }
        // 2. overflow
        bool overflow = WindowHeight < formattedPixels();
        // 3. text flowing in from the following box
        if ((!overflow || TextPulled) && modes.Contains(rtemCheckTextFlow) && ed.OnEditBoxTextFlowsIn) {
            fw::TComponent* source = nullptr;
            ed.OnEditBoxTextFlowsIn(&ed, source);
            auto* box = dynamic_cast<TRtCustomRtfEditClass*>(source);
            if (box && box != &ed) {
                fw::TMemoryStream stream;
                box->SaveToStreamThenClear(true, stream);
                if (stream.Size() > 0) {
                    const int32_t cursor = CursorPosition();
                    TParagraph* last = LastParagraph();
                    CurPar = last;
                    CurLine = last ? LastChunk(last) : nullptr;
                    CurPos = CurLine ? CurLine->Len : 0;
                    stream.SetPosition(0);
                    const bool insert = InsertOnLoad;
                    InsertOnLoad = true;
                    LoadFromStream(stream);
                    InsertOnLoad = insert;
                    ReformatAll();
                    MoveCursorToOffset(cursor);
                    TextPulled = false;
                    overflow = WindowHeight < formattedPixels();
                }
                box->Invalidate();
            }
        }
        // 4. text flowing out
        if (overflow && !TextPulled) {
            bool refused = false;
            if (modes.Contains(rtemCheckTextFlow) && ed.OnEditBoxTextFlowsOut) {
                // The first line whose bottom reaches the box's bottom starts the text that moves.
                TParagraph* sp = nullptr;
                TLine* sl = nullptr;
                SettleLayout();
                for (TParagraph* p = Paragraphs; p && !sp; p = p->Next)
                    for (TLine* l = p->FirstLine; l; l = l->Next)
                        if (LayoutToScreen(l->Top + l->Height - ScrollY) > WindowHeight) {
                            sp = p;
                            sl = l;
                            break;
                        }
                if (sp && (sp != Paragraphs || sl != sp->FirstLine)) {
                    int32_t split, b, c, d;
                    PositionInfo(split, b, c, d, sp, sl, 0);
                    const int32_t cursor = CursorPosition();
                    const bool flowing = textFlowingOut;
                    textFlowingOut = true;
                    try {
                        TParagraph* ep = LastParagraph();
                        TLine* el = LastChunk(ep);
                        fw::TMemoryStream stream;
                        SaveRangeToStream("RTF", sp, ep, sl, el, 0, el->Len, stream);
                        stream.SetPosition(0);
                        ed.OnEditBoxTextFlowsOut(&ed, stream);
                        // The split lands at the end of the paragraph before when it starts one.
                        if (sl == sp->FirstLine && sp->Prev) {
                            TParagraph* pp = sp->Prev;
                            TLine* pl = LastChunk(pp);
                            DeleteRange(pp, pl, pl->Len, ep, el, el->Len);
                        } else {
                            DeleteRange(sp, sl, 0, ep, el, el->Len);
                        }
                        ReformatAll();
                        MoveCursorToOffset(std::min(cursor, split));
                        ScrollY = 0;
                        if (modes.Contains(rtemAutoSizeHeight) && formattedPixels() + 4 < ed.Height()) {
                            int32_t w = -1, h = formattedPixels() + 4;
                            bool change = true;
                            if (ed.OnEditBoxChangeHeight) ed.OnEditBoxChangeHeight(&ed, w, h, change);
                            if (change) {
                                ed.SetBounds(ed.Left(), ed.Top(), ed.Width(), h);
                                ed.UpdateClientSize();
                            }
                        }
                        Repaint();
                        if (cursor >= split && modes.Contains(rtemCheckCursorMovement) && ed.OnEditBoxCursorLeaves &&
                            !flowing) {
                            fw::TComponent* next = nullptr;
                            ed.OnEditBoxCursorLeaves(&ed, false, next, 0);
                            if (auto* nb = dynamic_cast<TRtCustomRtfEditClass*>(next))
                                nb->InputCharAt(false, cursor - split, &ed, 0);
                        }
                    } catch (...) {
                        textFlowingOut = flowing;
                        throw;
                    }
                    textFlowingOut = flowing;
                    overflow = false;
                } else {
                    refused = true;  // not even the first line fits: nothing can move on
                }
            } else if (modes.Contains(rtemLimitTextHeight) || modes.Contains(rtemCheckTextFlow)) {
                // A box that passes text on but has no one to take it refuses the edit instead of
                // deleting the text that does not fit.
                refused = true;
            }
            if (refused) {
                refuse();
                overflow = WindowHeight < formattedPixels();
            }
        }
        EditBoxOverflow = overflow;
        if (!overflow) TakeEditBoxCopy();
    } catch (...) {
        EditBoxChecking = false;
        throw;
    }
    EditBoxChecking = false;
    return EditBoxOverflow;
}

}  // namespace richtext
