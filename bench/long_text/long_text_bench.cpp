// A megabyte of text in the fields of the program: pasted into a grid cell's editor (one word,
// or lines of 76 letters as base64 gives them; an editor that scrolls sideways and one that
// wraps), into an edit box and a combo box, set into a memo as one word; then a key typed at
// its end, and Ctrl+Home and Ctrl+End, each followed by the painting the teacher waits for.
// Qt's QLineEdit and QPlainTextEdit take the same texts in the same steps beside them. A
// cell, a list-only combo box's item, a label and a caption fitted with an ellipsis show it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "controls/ui_support.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/stdctrls.h"
#include "grid/base/text_output.h"
#include "grid/editors/grid_control.h"

namespace {

// Letters and digits (a fixed generator, so every run measures the same text): one word with
// no place to break it, or with lines, a CR LF after every 76 as base64 writes them.
std::string Letters(int64_t size, bool lines) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789AB";
    std::string s;
    s.reserve(static_cast<size_t>(size));
    uint32_t seed = 12345;
    int column = 0;
    while (static_cast<int64_t>(s.size()) < size) {
        if (lines && column == 76) {
            s += "\r\n";
            column = 0;
            continue;
        }
        seed = seed * 134775813u + 1u;
        s += kAlphabet[seed >> 26];
        ++column;
    }
    s.resize(static_cast<size_t>(size));
    return s;
}

// A key as the window system delivers it to a widget: down (with its character) and up.
void PressKey(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

// One measured step of a key at the end of a text: "x" typed and drawn, then taken back by
// Backspace and drawn, so the text is the same at every step.
void TypeAndTakeBack(QWidget* w, const std::function<void()>& draw) {
    PressKey(w, Qt::Key_X, QStringLiteral("x"));
    draw();
    PressKey(w, Qt::Key_Backspace, QStringLiteral("\b"));
    draw();
}

// The Student page's field cell: a grid editor that does not wrap (one line that scrolls
// sideways) or one three lines high that wraps, on a shown form.
struct CellEditor {
    fw::TForm form{nullptr};
    grid::TgdGridEditBox* box;
    explicit CellEditor(bool tall) {
        form.SetBounds(0, 0, 400, 200);
        box = new grid::TgdGridEditBox(&form);
        box->SetParent(&form);
        box->SetBounds(10, 10, 150, tall ? 48 : 17);
        if (!tall) box->SetWordWrap(grid::TgdWordWrap::wwOff);
        box->SetIndent(3);
        form.Show();
        QApplication::processEvents();
    }
    void Paint() {
        box->Invalidate();
        box->PaintBuffer();
    }
};

void SetCounters(benchmark::State& state) { state.SetBytesProcessed(state.iterations() * state.range(0)); }

// Paste into the empty cell editor and paint it.
void BM_GridCellPaste(benchmark::State& state) {
    CellEditor e(state.range(2) != 0);
    fw::Clipboard().SetAsText(Letters(state.range(0), state.range(1) != 0));
    for (auto _ : state) {
        e.box->SetValue("");
        e.box->PasteFromClipboard(true);
        e.Paint();
    }
    if (static_cast<int64_t>(e.box->Text().size()) != state.range(0)) state.SkipWithError("the paste was not taken whole");
    SetCounters(state);
}
// size, lines of 76 letters, a wrapping editor
BENCHMARK(BM_GridCellPaste)
    ->ArgsProduct({{64 << 10, 1 << 20}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A key typed at the end of the pasted text, and Backspace taking it back.
void BM_GridCellKeyAtEnd(benchmark::State& state) {
    CellEditor e(state.range(2) != 0);
    fw::Clipboard().SetAsText(Letters(state.range(0), state.range(1) != 0));
    e.box->SetValue("");
    e.box->PasteFromClipboard(true);
    QWidget* w = e.box->Widget();
    for (auto _ : state) TypeAndTakeBack(w, [&] { e.Paint(); });
    if (static_cast<int64_t>(e.box->Text().size()) != state.range(0)) state.SkipWithError("the keys did not go in");
}
BENCHMARK(BM_GridCellKeyAtEnd)
    ->ArgsProduct({{64 << 10, 1 << 20}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Ctrl+Home and Ctrl+End across the pasted text.
void BM_GridCellHomeEnd(benchmark::State& state) {
    CellEditor e(state.range(2) != 0);
    fw::Clipboard().SetAsText(Letters(state.range(0), state.range(1) != 0));
    e.box->SetValue("");
    e.box->PasteFromClipboard(true);
    QWidget* w = e.box->Widget();
    for (auto _ : state) {
        PressKey(w, Qt::Key_Home, {}, Qt::ControlModifier);
        e.Paint();
        PressKey(w, Qt::Key_End, {}, Qt::ControlModifier);
        e.Paint();
    }
    if (e.box->CaretPos() != state.range(0)) state.SkipWithError("the caret did not reach the end");
}
BENCHMARK(BM_GridCellHomeEnd)
    ->ArgsProduct({{64 << 10, 1 << 20}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A cell of the grid drawing the text: one line (left and right aligned) and wrapped.
void BM_CellDrawing(benchmark::State& state) {
    const std::string text = Letters(state.range(0), false);
    const bool wrap = state.range(1) == 1;
    const auto align = state.range(2) ? grid::TgdHorzAlignment::htaRight : grid::TgdHorzAlignment::htaLeft;
    fw::TBitmap bmp;
    bmp.SetSize(200, 60);
    fw::TCanvas& c = bmp.Canvas();
    for (auto _ : state)
        grid::DrawCellText(c, text, 60, 0, wrap, grid::TgdVertAlignment::vtaCenter, align, 0, 3, fw::TRect{0, 0, 200, 60});
    SetCounters(state);
}
BENCHMARK(BM_CellDrawing)->ArgsProduct({{64 << 10, 1 << 20}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The height a wrapped cell's text needs (a row fitted to its text).
void BM_CellTextHeight(benchmark::State& state) {
    const std::string text = Letters(state.range(0), false);
    fw::TBitmap bmp;
    bmp.SetSize(8, 8);
    grid::TgdCanvasMeasure m(bmp.Canvas());
    for (auto _ : state)
        benchmark::DoNotOptimize(grid::MeasureTextHeight(m, text, 200, true, grid::TgdHorzAlignment::htaLeft));
    SetCounters(state);
}
BENCHMARK(BM_CellTextHeight)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A form with one field of the kind, shown.
template <class T>
struct FieldOnForm {
    fw::TForm form{nullptr};
    T* field;
    FieldOnForm() {
        form.SetBounds(0, 0, 400, 200);
        field = new T(&form);
        field->SetParent(&form);
        form.Show();
        QApplication::processEvents();
    }
};

// Paste into an empty edit box (it takes what its length limit allows) and show it.
void BM_EditPaste(benchmark::State& state) {
    FieldOnForm<fw::TEdit> f;
    fw::Clipboard().SetAsText(Letters(state.range(0), false));
    for (auto _ : state) {
        f.field->SetText("");
        f.field->PasteFromClipboard();
        f.field->Widget()->repaint();
    }
    SetCounters(state);
}
BENCHMARK(BM_EditPaste)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_EditKeyAtEnd(benchmark::State& state) {
    FieldOnForm<fw::TEdit> f;
    f.field->SetText(Letters(state.range(0), false));
    QWidget* w = f.field->Widget();
    PressKey(w, Qt::Key_End);
    for (auto _ : state) TypeAndTakeBack(w, [&] { w->repaint(); });
}
BENCHMARK(BM_EditKeyAtEnd)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Qt's line edit with the same length limit, the same text and keys.
void BM_QLineEditPaste(benchmark::State& state) {
    QLineEdit e;
    e.setMaxLength(32767);
    e.resize(121, 21);
    e.show();
    QApplication::processEvents();
    const QString text = QString::fromLatin1(Letters(state.range(0), false));
    for (auto _ : state) {
        e.clear();
        e.insert(text);
        e.repaint();
    }
    SetCounters(state);
}
BENCHMARK(BM_QLineEditPaste)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_ComboPaste(benchmark::State& state) {
    FieldOnForm<fw::TComboBox> f;
    fw::Clipboard().SetAsText(Letters(state.range(0), false));
    QWidget* w = f.field->Widget();
    for (auto _ : state) {
        f.field->SetText("");
        PressKey(w, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
        w->repaint();
    }
    SetCounters(state);
}
BENCHMARK(BM_ComboPaste)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A list-only combo box (the Student page's names) whose chosen item is the text: showing it,
// and its list dropped down and closed again.
void BM_ComboLongItem(benchmark::State& state) {
    FieldOnForm<fw::TComboBox> f;
    f.field->SetStyle(fw::TComboBoxStyle::csDropDownList);
    f.field->Items().Add(Letters(state.range(0), false));
    f.field->Items().Add("Bo Chan");
    f.field->SetItemIndex(0);
    QWidget* w = f.field->Widget();
    for (auto _ : state) {
        w->repaint();
        if (state.range(1)) {
            f.field->SetDroppedDown(true);
            QApplication::processEvents();
            f.field->SetDroppedDown(false);
            QApplication::processEvents();
        }
    }
}
BENCHMARK(BM_ComboLongItem)->ArgsProduct({{64 << 10, 1 << 20}, {0, 1}})->Unit(benchmark::kMillisecond);

// A memo holding one line of the text (set by code, as a pasted or loaded note is), and a key
// typed at its end.
void BM_MemoSetText(benchmark::State& state) {
    FieldOnForm<fw::TMemo> f;
    const std::string text = Letters(state.range(0), false);
    for (auto _ : state) {
        f.field->SetText(text);
        f.field->Widget()->repaint();
        f.field->SetText("");
    }
    SetCounters(state);
}
BENCHMARK(BM_MemoSetText)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_MemoKeyAtEnd(benchmark::State& state) {
    FieldOnForm<fw::TMemo> f;
    f.field->SetText(Letters(state.range(0), false));
    QWidget* w = f.field->Widget();
    PressKey(w, Qt::Key_End, {}, Qt::ControlModifier);
    for (auto _ : state) TypeAndTakeBack(w, [&] { w->repaint(); });
    if (static_cast<int64_t>(f.field->Text().size()) != state.range(0)) state.SkipWithError("the keys did not go in");
}
BENCHMARK(BM_MemoKeyAtEnd)->Arg(16 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Qt's plain-text editor as the memo uses it (wrapping at the widget's width).
void BM_QPlainTextEditKeyAtEnd(benchmark::State& state) {
    QPlainTextEdit e;
    e.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e.resize(185, 89);
    e.show();
    e.setPlainText(QString::fromLatin1(Letters(state.range(0), false)));
    e.moveCursor(QTextCursor::End);
    QApplication::processEvents();
    for (auto _ : state) TypeAndTakeBack(&e, [&] { e.repaint(); });
}
// Qt's editor takes minutes for a word of a megabyte: its growth shows by a quarter of that.
BENCHMARK(BM_QPlainTextEditKeyAtEnd)->Arg(16 << 10)->Arg(64 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);

// A label that takes the size of its caption.
void BM_LabelCaption(benchmark::State& state) {
    FieldOnForm<fw::TLabel> f;
    const std::string text = Letters(state.range(0), false);
    for (auto _ : state) {
        f.field->SetCaption(text);
        f.field->Widget()->repaint();
        f.field->SetCaption("");
    }
    SetCounters(state);
}
BENCHMARK(BM_LabelCaption)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A label that wraps its caption at its width and takes the height of its lines.
void BM_WrappedLabelCaption(benchmark::State& state) {
    FieldOnForm<fw::TLabel> f;
    f.field->SetWordWrap(true);
    f.field->SetWidth(200);
    const std::string text = Letters(state.range(0), false);
    for (auto _ : state) {
        f.field->SetCaption(text);
        f.field->Widget()->repaint();
        f.field->SetCaption("");
    }
    SetCounters(state);
}
BENCHMARK(BM_WrappedLabelCaption)->Arg(16 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A caption fitted to a width with an ellipsis: the controls' routine and the canvas's
// end-ellipsis drawing.
void BM_EllipsisFit(benchmark::State& state) {
    const std::string text = Letters(state.range(0), false);
    fw::TBitmap bmp;
    bmp.SetSize(200, 20);
    fw::TCanvas& c = bmp.Canvas();
    for (auto _ : state) {
        benchmark::DoNotOptimize(controls::FitTextWithEllipsis(c, text, 3, 150));
        fw::TRect r{0, 0, 150, 20};
        c.DrawText(text, r, fw::DT_SINGLELINE | fw::DT_END_ELLIPSIS);
    }
    SetCounters(state);
}
BENCHMARK(BM_EllipsisFit)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
