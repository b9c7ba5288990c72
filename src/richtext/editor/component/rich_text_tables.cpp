// The rich-text component's paragraph and table commands, and the toolbar's commands bound to
// this editor: what an icon or list of the toolbar does reaches the text through here.
#include <algorithm>

#include "richtext/document/rt_defs.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/table_picker.h"
#include "richtext/editor/toolbar/toolbar_commands.h"
#include "richtext/editor/window/rt_edit_p.h"

namespace richtext {

namespace {
// Cell border words of an inserted table: on, top and left for every cell; bottom on the last
// row; right on the last cell of a row.
constexpr uint16_t kCellBorder = brdOn | brdTop | brdLeft;  // 0x15
constexpr int kMaxTableColumns = 30;
}  // namespace

void TRtCustomRichText::BindCommands() {
    TRtToolCommands& c = *commands_;
    c.Engine = &Engine();
    c.Tools = &tools_;
    c.Controller = modeControl_.get();
    c.UpdateLocked = [this] { return UpdateLockCount() > 0; };
    c.CanEdit = [this] { return CanEdit(); };
    c.DoChange = [this] { DoChange(); };
    c.CopyToClipboard = [this] { CopyToClipboard(); };
    c.CutToClipboard = [this] { CutToClipboard(); };
    c.PasteFromClipboard = [this] { PasteFromClipboard(); };
    c.SelectAll = [this] { SelectAll(); };
    c.ShowFindDialog = [this] { ShowFindDialog(); };
    c.ShowReplaceDialog = [this] { ShowReplaceDialog(); };
    c.StartSpellCheck = [this] {
        if (StartSpellCheck) StartSpellCheck(this);
    };
    c.Undo = [this] { Undo(); };
    c.NewDocument = [this] { NewDocument(); };
    c.OpenDialog = [this] { OpenDialog(); };
    c.SaveAsDialog = [this] {
        std::string name;
        SaveAsDialog(name);
    };
    c.PrintAll = [this] { PrintAll(); };
    c.PrinterSetup = [this] { PrinterSetup(); };
    c.InsertTableRow = [this] { InsertTableRow(); };
    c.DeleteTableRow = [this] { DeleteTableRow(); };
    c.SplitCells = [this] { SplitCells(); };
    c.CombineCells = [this] { CombineCells(); };
    c.ScrollCursorIntoView = [this] { ScrollCursorIntoView(); };
    c.CanClose = [this] { return CanClose(); };
    c.Save = [this] {
        SaveReportingFailure();
        return LoadResult();
    };
    c.CursorPage = [this] { return CursorPage(); };
    c.GoToPage = [this](int page) { GoToPage(page); };
    c.SetZooming = [this](int32_t z) { SetZooming(z); };
    c.GetAutoZoom = [this] { return static_cast<int>(AutoZoom()); };
    c.SetAutoZoom = [this](int mode) {
        if (mode < 0 || mode > static_cast<int>(TRtAutoZoom::rtAutoZoomFullPage)) mode = 0;
        SetAutoZoom(static_cast<TRtAutoZoom>(mode));
    };
    c.ShowTablePicker = [this](fw::TComponent* sender) { return ShowTablePicker(dynamic_cast<fw::TControl*>(sender)); };
}

void TRtCustomRichText::IconSelection(fw::TComponent* sender, int& kind, const std::string& name, int group,
                                      int number, int id) {
    // Under the update lock a toolbar command does nothing at all.
    if (UpdateLockCount() > 0) return;
    TRtToolCommands& c = *commands_;
    c.HiddenToggle = hiddenToggle_;
    c.LoadResult = LoadResult();
    c.IconSelection(sender, kind, name, group, number, id);
    hiddenToggle_ = c.HiddenToggle;
    // The icons and lists show the text as the command left it.
    modeControl_->UpdateCharAttr();
    modeControl_->UpdateParAttr();
    Invalidate();
}

void TRtCustomRichText::ListSelection(fw::TComponent* sender, int& kind, const std::string& text, int number) {
    if (UpdateLockCount() > 0) return;
    TRtToolCommands& c = *commands_;
    c.LoadResult = LoadResult();
    c.ListSelection(sender, kind, text, number);
    if (c.LoadResult != LoadResult()) SetLoadResult(c.LoadResult);
    modeControl_->UpdateCharAttr();
    modeControl_->UpdateParAttr();
    Invalidate();
}

// ---- paragraphs ----

void TRtCustomRichText::SetParAlignment(int alignment) { commands_->SetParAlignment(alignment); }
void TRtCustomRichText::SetParColor(int shading, int color) { commands_->SetParColor(shading, color); }
void TRtCustomRichText::SetNumbering(int code, int level) { commands_->SetNumbering(code, level); }

// ---- tables ----

void TRtCustomRichText::InsertTable(int32_t columns, int32_t rows, const std::vector<std::string>& texts,
                                    bool borders) {
    TRtEditorEngine& e = Engine();
    if (!e.CurPar || columns < 1 || rows < 1) return;
    // Below a table at the cursor: step past its cells; a table that ends the text takes none.
    if (e.CurPar->Flags & parIsCell) {
        TParagraph* p = e.CurPar;
        while ((p->Flags & parIsCell) && p->Next) p = p->Next;
        if (p->Flags & parIsCell) return;
        e.CurPar = p;
        e.CurLine = p->FirstLine;
        e.CurPos = 0;
        e.CursorMoved();
    }
    if (!CanEdit()) return;

    const bool locked = UpdateLockCount() > 0 || e.RepaintLock;
    e.SelectOffsets(0, 0);
    // A paragraph always follows the table.
    if (!e.CurPar->Next) {
        TypeString("\r");
        CursorPrevChar();
    }
    e.RowUndo = true;
    e.NextUndoGroup();
    e.SaveUndo(e.CurPar, usAllAndText, ukInput);
    e.AddTableDef(std::string(), 0, 0, 0);

    const int32_t cols = std::min(columns, kMaxTableColumns);
    TParagraph* after = e.CurPar;
    for (int32_t r = 0; r < rows; ++r) {
        std::vector<TParProps> cells(static_cast<size_t>(cols));
        for (int32_t i = 0; i < cols; ++i) {
            TParProps& p = cells[static_cast<size_t>(i)];
            p.CellWidth = 255 / cols + (i < 255 % cols ? 1 : 0);
            p.Attribute = e.WritingAttr;
            if (borders) {
                p.Border = kCellBorder;
                if (r == rows - 1) p.Border |= brdBottom;
                if (i == cols - 1) p.Border |= brdRight;
            }
            if (r == 0 && static_cast<size_t>(i) < texts.size()) p.Text = texts[static_cast<size_t>(i)];
        }
        if (cols > 1)
            e.AddTableRow(after, cols, cells.data());
        else
            e.AddParagraph(after, cells[0]);
    }
    CursorCommand(mcRight, 0);
    e.RowUndo = false;
    if (!locked) {
        Reformat();
        DoChange();
    }
}

bool TRtCustomRichText::InsertTableRow() {
    TRtEditorEngine& e = Engine();
    if (!e.CurPar || !(e.CurPar->Flags & parIsCell) || !CanEdit()) return false;
    e.InsertRowCopy(e.CurPar);
    Reformat();
    DoChange();
    return true;
}

bool TRtCustomRichText::DeleteTableRow() {
    TRtEditorEngine& e = Engine();
    if (!e.CurPar || !CanEdit()) return false;
    e.MarkTableRows(e.CurPar, 1);
    e.NextUndoGroup();
    if (!e.DeleteMarkedSelection()) return false;
    e.TypeText("\x7f");
    if (RtRuler()) RtRuler()->Invalidate();
    Reformat();
    DoChange();
    return true;
}

void TRtCustomRichText::SplitCells() {
    if (!CanEdit()) return;
    Engine().SplitSelectedCells();
    Reformat();
    DoChange();
}

void TRtCustomRichText::CombineCells() {
    if (!CanEdit()) return;
    Engine().CombineSelectedCells();
    Reformat();
    DoChange();
}

bool TRtCustomRichText::ShowTablePicker(fw::TControl* anchor) {
    if (!CanEdit()) return false;
    fw::TWinControl* parent = Parent() ? Parent() : nullptr;
    return richtext::ShowTablePicker(parent, anchor, [this](int32_t cols, int32_t rows, bool borders) {
        // A line with text is broken first (typed as any text is, so it counts as a change), so
        // that the table gets a paragraph of its own.
        const TRtEditorEngine& e = Engine();
        if (e.CurLine && e.CurLine->Len > 0) TypeText("\r");
        // Under the update lock a new paragraph follows and the cursor steps back into the empty
        // one before it, where the table goes in; the text is laid out once, at the end.
        BeginUpdate();
        TypeText("\r");
        CursorPrevChar();
        InsertTable(cols, rows, borders);
        EndUpdate();
    });
}

}  // namespace richtext
