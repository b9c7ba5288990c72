// The table picker form: the grid painted in the paint box, the sweep that chooses rows and
// columns (the form grows a cell at a time when the sweep reaches its edge), and showing it
// under the create-table button.
#include "richtext/editor/toolbar/table_picker.h"

#include <algorithm>

#include "framework/widgets/window_api.h"

namespace richtext {

namespace {
// Draws the picture of a speed button: a frame, a tick or a cross.
std::unique_ptr<fw::TBitmap> ButtonGlyph(int kind, int count) {
    auto bmp = std::make_unique<fw::TBitmap>();
    bmp->SetPixelFormat(fw::TPixelFormat::pf24bit);
    bmp->SetSize(16 * count, 16);
    fw::TCanvas& c = bmp->Canvas();
    c.Brush().SetColor(0x808000);
    c.FillRect(fw::Rect(0, 0, 16 * count, 16));
    for (int i = 0; i < count; ++i) {
        int o = 16 * i;
        fw::TColor ink = i == 1 ? fw::clGray : kind == 2 ? fw::TColor(0x008000) : kind == 1 ? fw::TColor(0x0000C0) : fw::clBlack;
        c.Pen().SetColor(ink);
        if (kind == 0) {  // borders: a framed grid
            c.Brush().SetStyle(fw::TBrushStyle::bsClear);
            c.Rectangle(o + 2, 2, o + 14, 14);
            c.MoveTo(o + 8, 2), c.LineTo(o + 8, 14);
            c.MoveTo(o + 2, 8), c.LineTo(o + 14, 8);
            c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
        } else if (kind == 1) {  // cancel: a cross
            for (int d = 0; d < 2; ++d) {
                c.MoveTo(o + 3 + d, 3), c.LineTo(o + 13 + d, 13);
                c.MoveTo(o + 12 + d, 3), c.LineTo(o + 2 + d, 13);
            }
        } else {  // OK: a tick
            for (int d = 0; d < 2; ++d) {
                c.MoveTo(o + 2, 8 + d), c.LineTo(o + 6, 12 + d);
                c.LineTo(o + 14, 4 + d);
            }
        }
    }
    return bmp;
}
}  // namespace

TRtTableSelect::TRtTableSelect(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("RtTableSelect");
    SetBorderStyle(fw::TFormBorderStyle::bsNone);
    SetCaption("New table");
    fw::TFont f;
    f.SetName("MS Sans Serif");
    f.SetHeight(-11);
    SetFont(f);
    SetClientWidth(137);
    SetClientHeight(123);

    Panel1 = new fw::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBevelOuter(fw::TPanelBevel::bvNone);
    Panel1->SetCaption("");
    Panel1->SetBounds(0, 0, 31, 123);
    Panel1->SetAlign(fw::TAlign::alLeft);
    auto button = [&](const char* name, int x, int y, int kind, int glyphs) {
        auto* b = new fw::TSpeedButton(this);
        b->SetName(name);
        b->SetParent(Panel1);
        b->SetBounds(x, y, 25, 25);
        b->SetGlyph(*ButtonGlyph(kind, glyphs));
        b->SetNumGlyphs(glyphs);
        return b;
    };
    ShowBord = button("ShowBord", 2, 2, 0, 1);
    ShowBord->SetGroupIndex(1);
    ShowBord->SetAllowAllUp(true);
    ShowBord->SetDown(true);
    SpeedButton2 = button("SpeedButton2", 3, 29, 1, 2);
    SpeedButton2->OnClick = [this](fw::TObject* s) { SpeedButton1Click(s); };
    OKButton = button("OKButton", 3, 57, 2, 2);
    OKButton->SetEnabled(false);
    OKButton->OnClick = [this](fw::TObject* s) { SpeedButton2Click(s); };

    Panel2 = new fw::TPanel(this);
    Panel2->SetName("Panel2");
    Panel2->SetParent(this);
    Panel2->SetBevelOuter(fw::TPanelBevel::bvNone);
    Panel2->SetCaption("");
    Panel2->SetAlign(fw::TAlign::alClient);
    PaintBox1 = new fw::TPaintBox(this);
    PaintBox1->SetName("PaintBox1");
    PaintBox1->SetParent(Panel2);
    PaintBox1->SetBounds(0, 0, 106, 123);
    PaintBox1->SetAlign(fw::TAlign::alClient);
    PaintBox1->OnDblClick = [this](fw::TObject* s) { PaintBox1DblClick(s); };
    PaintBox1->OnMouseDown = [this](fw::TObject* s, fw::TMouseButton b, fw::TShiftState sh, int x, int y) {
        PaintBox1MouseDown(s, b, sh, x, y);
    };
    PaintBox1->OnMouseMove = [this](fw::TObject* s, fw::TShiftState sh, int x, int y) { PaintBox1MouseMove(s, sh, x, y); };
    PaintBox1->OnMouseUp = [this](fw::TObject* s, fw::TMouseButton b, fw::TShiftState sh, int x, int y) {
        PaintBox1MouseUp(s, b, sh, x, y);
    };
    PaintBox1->OnPaint = [this](fw::TObject* s) { FormPaint(s); };
    FormCreate(this);
}

void TRtTableSelect::FormCreate(fw::TObject*) {
    ShowBord->SetFlat(true);
    SpeedButton2->SetFlat(true);
    OKButton->SetFlat(true);
}

int TRtTableSelect::CellSize() {
    fw::TCanvas& c = PaintBox1->Canvas();
    c.SetFont(*Font());
    return std::max(1, c.TextHeight("A"));
}

void TRtTableSelect::FormPaint(fw::TObject*) {
    int h = CellSize();
    int rows = std::max(1, Rows), cols = std::max(1, Cols);
    fw::TCanvas& c = PaintBox1->Canvas();
    c.Brush().SetStyle(fw::TBrushStyle::bsSolid);
    c.Brush().SetColor(fw::clWindow);
    c.FillRect(fw::Rect(0, 0, PaintBox1->Width(), PaintBox1->Height()));
    c.Brush().SetColor(fw::clHighlight);
    c.FillRect(fw::Rect(0, 0, h * cols, h * rows));
    c.Pen().SetColor(fw::clBtnShadow);
    for (int x = h; x < PaintBox1->Width(); x += h) c.MoveTo(x, 0), c.LineTo(x, PaintBox1->Height());
    for (int y = h; y < PaintBox1->Height(); y += h) c.MoveTo(0, y), c.LineTo(PaintBox1->Width(), y);
}

void TRtTableSelect::ChooseAt(int x, int y) {
    int h = CellSize();
    // The nearest grid line, but never the one at the edge: a table has a row and a column.
    int row = std::max(1, (y + h / 2) / h);
    int col = std::max(1, (x + h / 2) / h);
    if (row == Rows && col == Cols) return;
    Rows = row;
    Cols = col;
    if (h * Cols >= PaintBox1->Width()) SetWidth(Width() + h + 2);
    if (h * Rows >= PaintBox1->Height()) SetHeight(Height() + h + 2);
    PaintBox1->Invalidate();
    OKButton->SetEnabled(Cols > 1);
}

void TRtTableSelect::PaintBox1MouseDown(fw::TObject*, fw::TMouseButton, fw::TShiftState, int x, int y) {
    ChooseAt(x, y);
    Dragging = true;
}

void TRtTableSelect::PaintBox1MouseMove(fw::TObject*, fw::TShiftState, int x, int y) {
    if (Dragging) ChooseAt(x, y);
}

void TRtTableSelect::PaintBox1MouseUp(fw::TObject*, fw::TMouseButton, fw::TShiftState, int, int) { Dragging = false; }

void TRtTableSelect::PaintBox1DblClick(fw::TObject*) { SetModalResult(Cols < 2 ? fw::mrCancel : fw::mrOk); }

void TRtTableSelect::SpeedButton2Click(fw::TObject*) { SetModalResult(fw::mrOk); }

void TRtTableSelect::SpeedButton1Click(fw::TObject*) { SetModalResult(fw::mrCancel); }

bool ShowTablePicker(fw::TWinControl* parent, fw::TControl* anchor,
                     const std::function<void(int32_t cols, int32_t rows, bool borders)>& insert) {
    // Without an editor to insert into, the picker is not shown at all.
    if (!insert) return false;
    auto form = std::make_unique<TRtTableSelect>(parent);
    fw::TPoint p;
    if (anchor) {
        p = anchor->ClientToScreen(fw::TPoint{0, 0});
        p.Y += anchor->Height();
    } else {
        fw::GetCursorPos(p);
    }
    if (fw::Screen && p.X + form->Width() > fw::Screen->Width()) p.X = fw::Screen->Width() - form->Width();
    form->SetBounds(p.X, p.Y, form->Width(), form->Height());
    if (form->ShowModal() != fw::mrOk) return false;
    int32_t cols = std::max(1, form->Cols), rows = std::max(1, form->Rows);
    bool borders = form->ShowBord->Down();
    form.reset();
    insert(cols, rows, borders);
    return true;
}

}  // namespace richtext
