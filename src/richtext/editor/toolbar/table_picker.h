#pragma once
// The table picker: a small borderless drop-down form on which the teacher sweeps the mouse
// over a grid of cells to choose the size of a new table, with a toggle for borders, cancel
// and OK. The editor's create-table command shows it under its toolbar button.
#include <cstdint>
#include <functional>

#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"

namespace richtext {

class TRtTableSelect : public fw::TForm {
public:
    explicit TRtTableSelect(fw::TComponent* owner);
    std::string ClassName() const override { return "TRtTableSelect"; }

    void FormCreate(fw::TObject* sender);
    void FormPaint(fw::TObject* sender);
    void PaintBox1MouseDown(fw::TObject* sender, fw::TMouseButton button, fw::TShiftState shift, int x, int y);
    void PaintBox1MouseMove(fw::TObject* sender, fw::TShiftState shift, int x, int y);
    void PaintBox1MouseUp(fw::TObject* sender, fw::TMouseButton button, fw::TShiftState shift, int x, int y);
    void PaintBox1DblClick(fw::TObject* sender);
    void SpeedButton2Click(fw::TObject* sender);  // OK
    void SpeedButton1Click(fw::TObject* sender);  // cancel

    // The side of one grid cell: the paint box's text height of "A".
    int CellSize();
    // Chooses the size at a point of the paint box (the nearest grid lines); never below one
    // row and one column.
    void ChooseAt(int x, int y);

    int32_t Rows = 0, Cols = 0;
    bool Dragging = false;

    fw::TPanel* Panel1 = nullptr;
    fw::TSpeedButton* ShowBord = nullptr;
    fw::TSpeedButton* SpeedButton2 = nullptr;
    fw::TSpeedButton* OKButton = nullptr;
    fw::TPanel* Panel2 = nullptr;
    fw::TPaintBox* PaintBox1 = nullptr;
};

// Shows the picker under anchor (below its client area; at the mouse without one), kept on the
// screen, and on OK hands the chosen columns, rows and border choice to insert. True on OK.
// Without insert (no editor) nothing is shown and the answer is false.
bool ShowTablePicker(fw::TWinControl* parent, fw::TControl* anchor,
                     const std::function<void(int32_t cols, int32_t rows, bool borders)>& insert);

}  // namespace richtext
