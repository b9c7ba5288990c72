// The toolbar's commands on the text: one table of icon groups and numbers, the list choices,
// and the clipboard icons' enabled state after every change of the selection.
#include "richtext/editor/toolbar/toolbar_commands.h"

#include "richtext/document/text_header.h"
#include "richtext/editor/engine/input_engine.h"

namespace richtext {

namespace {
// The number of characters of the text, each paragraph end but the last counting one.
int32_t TextLength(const TRtRTFText& t) {
    int32_t n = 0;
    for (const TParagraph* p = t.Paragraphs; p; p = p->Next) n += TRtRTFText::ParLength(p) + (p->Next ? 1 : 0);
    return n;
}
}  // namespace

int32_t TRtToolCommands::Zooming() const { return Engine ? Engine->Zooming() : 100; }

void TRtToolCommands::SetZoom(int32_t z) {
    if (SetZooming)
        SetZooming(z);
    else if (Engine)
        Engine->SetZooming(z);
}

void TRtToolCommands::Style(WrtStyle bits, bool set) {
    if (Engine) Engine->ChangeStyle(bits, set);
}

void TRtToolCommands::SetParAlignment(int alignment) {
    if (!Editable() || !Engine || alignment < 0 || alignment > 3) return;
    Engine->SetAlignment(alignment);
    if (Controller) Controller->UpdateParAttr();
    if (ScrollCursorIntoView) ScrollCursorIntoView();
}

void TRtToolCommands::SetNumbering(int code, int level) {
    if (!Editable() || !Controller) return;
    static const TRtNumberStyle kinds[8] = {TRtNumberStyle::rt_none, TRtNumberStyle::rt_none,
                                            TRtNumberStyle::rt_bullet, TRtNumberStyle::rt_1,
                                            TRtNumberStyle::rt_lg_a, TRtNumberStyle::rt_a,
                                            TRtNumberStyle::rt_lg_i, TRtNumberStyle::rt_i};
    Controller->BeginUpdate();
    Controller->SetOutlineStyle(code >= 0 && code < 8 ? kinds[code] : TRtNumberStyle::rt_none);
    Controller->SetOutlineLevel(level % 9);
    Controller->EndUpdate();
    Changed();
    if (ScrollCursorIntoView) ScrollCursorIntoView();
}

void TRtToolCommands::SetParColor(int shading, int color) {
    if (!Editable() || !Controller) return;
    Controller->BeginUpdate();
    Controller->SetParColor(color);
    Controller->SetParShading(shading);
    Controller->EndUpdate();
}

void TRtToolCommands::IconSelection(fw::TComponent* sender, int& typ, const std::string&, int group, int number,
                                    int) {
    if (Locked() || typ == 0 || !Engine) return;
    if (Tools) Tools->TogglePressed(group, number);
    const bool pressed = typ == 6;
    // A command skipped because the text may not change: the icon shows its old state again, so
    // its next click is a press and not a release that would undo a state the text never had.
    auto skipped = [&] {
        if (Tools) Tools->SetIconDown(group, number, !pressed);
    };
    bool release = false;
    int state = 0;
    if (group == rtgTable) {
        if (!Editable()) {
            skipped();
            return;
        }
        state = typ == 6 ? 1 : 2;
        typ = 6;
    }
    if (typ == 6) {
        switch (group) {
        case rtgStyle: {
            struct Bit {
                int number;
                TOneWrtStyle bit;
            };
            static const Bit bits[] = {{2, afsBold},      {3, afsItalic},   {4, afsUnderline},   {5, afsHyperLink},
                                       {6, afsStrikeOut}, {10, afsIsRTFCode}, {11, afsProtected}};
            if (number == 7 || number == 8) {
                // Superscript and subscript exclude each other.
                if (Tools) Tools->SetIconDown(rtgStyle, number == 7 ? 8 : 7, false);
            }
            if (!Editable()) {
                skipped();
                typ = 0;
                break;
            }
            if (number == 1) {
                Style({}, true);
            } else if (number == 7 || number == 8) {
                Style(WrtStyle{number == 7 ? afsSub : afsSuper}, false);
                Style(WrtStyle{number == 7 ? afsSuper : afsSub}, true);
            } else if (number == 9) {
                Style(WrtStyle{afsHidden}, !HiddenToggle);
                HiddenToggle = !HiddenToggle;
            } else {
                for (const Bit& b : bits)
                    if (b.number == number) Style(WrtStyle{b.bit}, true);
            }
            Changed();
            typ = 0;
            break;
        }
        case rtgAlign: {
            static const int alignOf[5] = {0, 0, 2, 3, 1};
            if (number < 1 || number > 4) break;
            if (!Editable()) {
                // The icons show the alignment the paragraph still has.
                if (Tools && Engine->CurPar) {
                    static const int iconOf[4] = {1, 4, 2, 3};
                    int down = iconOf[Engine->CurPar->Alignment & 3];
                    for (int n = 1; n <= 4; ++n)
                        if (n != down) Tools->SetIconDown(rtgAlign, n, false);
                    Tools->SetIconDown(rtgAlign, down, true);
                }
                break;
            }
            SetParAlignment(alignOf[number]);
            Changed();
            break;
        }
        case rtgEdit:
            switch (number) {
            case 1:
                if (CopyToClipboard) CopyToClipboard();
                release = true, typ = 0;
                break;
            case 2:
            case 3:
                if (Editable()) {
                    if (number == 2 && CutToClipboard) CutToClipboard();
                    if (number == 3 && PasteFromClipboard) PasteFromClipboard();
                    Changed();
                }
                release = true, typ = 0;
                break;
            case 4:
                if (SelectAll)
                    SelectAll();
                else
                    Engine->SelectOffsets(0, TextLength(*Engine));
                typ = 0;
                break;
            case 5:
                Engine->SelectOffsets(0, 0);
                typ = 0;
                break;
            case 6:
                if (ShowFindDialog) ShowFindDialog();
                release = true;
                break;
            case 7:
                if (!Engine->ReadOnly && ShowReplaceDialog) ShowReplaceDialog();
                release = true;
                break;
            case 8:
                if (!Engine->ReadOnly && StartSpellCheck) StartSpellCheck();
                release = true;
                break;
            case 9:
                if (Undo) Undo();
                release = true;
                break;
            default:
                release = true;
                break;
            }
            break;
        case rtgFile:
            switch (number) {
            case 2:
                if ((!CanClose || CanClose()) && NewDocument) NewDocument();
                release = true, typ = 0;
                break;
            case 3:
                if (OpenDialog) OpenDialog();
                release = true, typ = 0;
                break;
            case 4:
                if (SaveAsDialog) SaveAsDialog();
                release = true, typ = 0;
                break;
            case 5:
                if (Save && Save() == 0 && NewDocument) NewDocument();
                release = true, typ = 0;
                break;
            default:
                break;
            }
            break;
        case rtgView:
            switch (number) {
            case 1:
            case 2:
                if (number == 1 && PrintAll) PrintAll();
                if (number == 2 && PrinterSetup) PrinterSetup();
                release = true, typ = 0;
                break;
            case 3:
            case 4:
                if (GetAutoZoom && SetAutoZoom) {
                    int mode = number == 3 ? 1 : 2;
                    SetAutoZoom(GetAutoZoom() == mode ? 0 : mode);
                }
                break;
            case 5:
            case 6:
                SetZoom(number == 5 ? ZoomInStep(Zooming()) : ZoomOutStep(Zooming()));
                if (ScrollCursorIntoView) ScrollCursorIntoView();
                release = true, typ = 0;
                break;
            case 7:
            case 8:
                if (GoToPage && CursorPage) GoToPage(CursorPage() + (number == 7 ? 1 : -1));
                release = true, typ = 0;
                break;
            default:
                break;
            }
            break;
        case rtgParProtect:
            if (!Editable() || !Controller) {
                skipped();
                break;
            }
            if (number == 1) Controller->SetParProtect(true);
            if (number == 2) Controller->SetParKeep(true);
            Changed();
            break;
        case rtgTable: {
            auto borders = [&](int l, int t, int r, int b, int i) { Engine->SetCellBorders(l, t, r, b, i); };
            switch (number) {
            case 1:
                if (ShowTablePicker) ShowTablePicker(sender);
                Engine->Repaint();
                release = true;
                break;
            case 2: borders(2, 2, 2, 2, 2), release = true; break;
            case 3: borders(state, 0, 0, 0, 0); break;
            case 4: borders(0, state, 0, 0, 0); break;
            case 5: borders(0, 0, 0, state, 0); break;
            case 6: borders(0, 0, state, 0, 0); break;
            case 7:
                if (Engine->CurPar) Engine->MarkTableRows(Engine->CurPar, 1);
                release = true;
                break;
            case 8:
                if (InsertTableRow) InsertTableRow();
                release = true;
                break;
            case 9:
                if (DeleteTableRow) DeleteTableRow();
                release = true;
                break;
            case 10:
                if (Engine->CurPar) Engine->MarkTableColumn(Engine->CurPar);
                release = true;
                break;
            case 11:
                if (SplitCells) SplitCells();
                release = true;
                break;
            case 12:
                if (CombineCells) CombineCells();
                release = true;
                break;
            case 13: borders(1, 1, 1, 1, 1), release = true; break;
            case 14: borders(0, 0, 0, 0, state); break;
            case 15: borders(state, state, state, state, 0); break;
            default: break;
            }
            typ = 0;
            Changed();
            break;
        }
        case rtgNumbering:
            if (!Editable() || !Controller) {
                skipped();
                break;
            }
            if (number == 1) Controller->SetOutlineStyle(TRtNumberStyle::rt_bullet);
            if (number == 2) Controller->SetOutlineStyle(TRtNumberStyle::rt_1);
            if (number == 3) Controller->NextLevel(), release = true;
            if (number == 4) Controller->PriorLevel(), release = true;
            Changed();
            break;
        default:
            break;
        }
    } else if (typ == 7) {
        switch (group) {
        case rtgStyle: {
            static const TOneWrtStyle bitOf[12] = {afsBold, afsBold,      afsBold,      afsItalic, afsUnderline,
                                                   afsHyperLink, afsStrikeOut, afsSuper, afsSub,   afsHidden,
                                                   afsIsRTFCode, afsProtected};
            if (number < 2 || number > 11) break;
            if (Editable()) {
                bool old = Engine->ProtectionOff;
                if (number == 11) Engine->ProtectionOff = true;
                Style(WrtStyle{bitOf[number]}, false);
                Engine->ProtectionOff = old;
                Changed();
            } else {
                skipped();
            }
            typ = 0;
            break;
        }
        case rtgEdit:
            if (number == 4 || number == 5) {
                Engine->SelectOffsets(0, 0);
                typ = 0;
            }
            break;
        case rtgView:
            if (number == 3 || number == 4) {
                SetZoom(100);
                if (SetAutoZoom && !SetZooming) SetAutoZoom(0);
            }
            break;
        case rtgParProtect:
            if (!Editable() || !Controller) {
                skipped();
                break;
            }
            if (number == 1) Controller->SetParProtect(false);
            if (number == 2) Controller->SetParKeep(false);
            Changed();
            break;
        case rtgNumbering:
            if (!Editable()) {
                skipped();
                break;
            }
            // numbering off reports its own change; the writing attribute then follows the
            // paragraph it left, which is reported once more
            SetNumbering(1, 0);
            Engine->CursorMoved();
            Changed();
            break;
        default:
            break;
        }
    }
    if (release && Tools) Tools->SetIconDown(group, number, false);
}

void TRtToolCommands::ListSelection(fw::TComponent*, int& typ, const std::string& text, int number) {
    if (Locked() || typ == 0 || !Engine) return;
    if (!Editable() || Engine->ReadOnly) {
        LoadResult = 4;
        return;
    }
    TAttr attr = Engine->WritingAttr;
    uint32_t mask = 0;
    switch (typ) {
    case 1:
        if (Engine->Header) {
            int n = Engine->Header->AddFontName(text);
            if (n >= 0) attr.Font = static_cast<uint8_t>(n), mask = 0x1;
        }
        break;
    case 2:
        attr.Size = static_cast<uint8_t>(number);
        mask = 0x2;
        break;
    case 3:
        attr.Color = static_cast<uint8_t>((attr.Color & 0xF0) | (number & 15));
        mask = 0x10;
        break;
    case 4:
        attr.Color = static_cast<uint8_t>(((number & 15) << 4) | (attr.Color & 15));
        mask = 0x20;
        break;
    case 10:
        if (Controller && number != Controller->ParColor())
            SetParColor(Controller->ParShading() == 0 ? 100 : Controller->ParShading(), number);
        break;
    case 11:
        SetParAlignment(number);
        break;
    default:
        break;
    }
    Engine->SetAttr(attr, mask);
    typ = 0;
    Changed();
}

void TRtToolCommands::DoEditState(bool selectionPresent, bool clipboardNotEmpty) {
    if (Locked() || !Tools) return;
    if (Controller) Controller->SelectionPresent = selectionPresent;
    Tools->EnableIcon(rtgEdit, 3, clipboardNotEmpty);
    for (int n : {2, 5, 1}) Tools->EnableIcon(rtgEdit, n, selectionPresent);
    bool all = false;
    int32_t start = 0, length = 0;
    if (Engine && selectionPresent && Engine->GetSelectionRange(start, length))
        all = start == 0 && start + length >= TextLength(*Engine);
    Tools->SetIconDown(rtgEdit, 4, all);
}

}  // namespace richtext
