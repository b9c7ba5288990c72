// The shared grid pictures, drawn pixel by pixel so that they look the same on every machine.
#include "grid/datagrid/grid_pictures.h"

#include <array>
#include <memory>

namespace grid {

using namespace fw;

namespace {


std::unique_ptr<TBitmap> Blank(int w, int h, TColor background) {
    auto b = std::make_unique<TBitmap>(w, h, TPixelFormat::pf24bit);
    b->Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    b->Canvas().Brush().SetColor(background);
    b->Canvas().FillRect(TRect{0, 0, w, h});
    return b;
}

void Span(TBitmap& b, int y, int x0, int x1, TColor c) {
    for (int x = x0; x <= x1; ++x) b.Canvas().SetPixel(x, y, c);
}

// A line of single pixels from (x0, y0) to (x1, y1), both ends included.
void Line(TBitmap& b, int x0, int y0, int x1, int y1, TColor c) {
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        b.Canvas().SetPixel(x, y, c);
    }
}

std::unique_ptr<TBitmap> Make(TgdPictureId id) {
    switch (id) {
        case TgdPictureId::DotArrowRight: {
            auto b = Blank(6, 11, clWhite);
            for (int x = 0; x <= 5; ++x)
                for (int y = x; y <= 10 - x; ++y) b->Canvas().SetPixel(x, y, clBlack);
            return b;
        }
        case TgdPictureId::InsertRow: {
            auto b = Blank(9, 11, clWhite);
            Span(*b, 5, 0, 8, clBlack);
            Line(*b, 4, 1, 4, 9, clBlack);
            Line(*b, 1, 2, 7, 8, clBlack);
            Line(*b, 7, 2, 1, 8, clBlack);
            return b;
        }
        case TgdPictureId::ChangedRow: {
            auto b = Blank(11, 11, clWhite);
            // A pencil from the lower left (tip) to the upper right (end).
            Line(*b, 2, 6, 7, 1, clBlack);
            Line(*b, 4, 8, 9, 3, clBlack);
            Line(*b, 7, 1, 9, 3, clBlack);
            Line(*b, 2, 6, 4, 8, clBlack);
            Line(*b, 2, 6, 1, 9, clBlack);
            Line(*b, 4, 8, 1, 9, clBlack);
            b->Canvas().SetPixel(1, 9, clBlack);
            return b;
        }
        case TgdPictureId::ArrowCombo: {
            auto b = Blank(5, 5, clWhite);
            Span(*b, 1, 0, 4, clBlack);
            Span(*b, 2, 1, 3, clBlack);
            Span(*b, 3, 2, 2, clBlack);
            return b;
        }
        case TgdPictureId::ButDetail: {
            auto b = Blank(7, 5, clWhite);
            for (int x : {0, 3, 6}) b->Canvas().SetPixel(x, 3, clBlack);
            return b;
        }
        case TgdPictureId::SortUp: {
            auto b = Blank(12, 13, clBlack);
            Line(*b, 1, 10, 5, 2, clWhite);
            Line(*b, 6, 2, 10, 10, clGray);
            Span(*b, 10, 2, 10, clGray);
            return b;
        }
        case TgdPictureId::SortDown: {
            auto b = Blank(12, 13, clBlack);
            Span(*b, 2, 1, 10, clWhite);
            Line(*b, 1, 2, 5, 10, clWhite);
            Line(*b, 10, 3, 6, 10, clGray);
            return b;
        }
        case TgdPictureId::SortBullet: {
            auto b = Blank(12, 13, clBlack);
            Span(*b, 4, 5, 6, clWhite);
            Line(*b, 4, 5, 4, 6, clWhite);
            Span(*b, 7, 5, 6, clGray);
            Line(*b, 7, 5, 7, 6, clGray);
            Span(*b, 5, 5, 6, clSilver);
            Span(*b, 6, 5, 6, clSilver);
            return b;
        }
        case TgdPictureId::SpinUp:
        case TgdPictureId::SpinDown: {
            auto b = Blank(7, 4, clWhite);
            for (int i = 0; i < 4; ++i) Span(*b, id == TgdPictureId::SpinUp ? i : 3 - i, 3 - i, 3 + i, clBlack);
            return b;
        }
        case TgdPictureId::SpinLeft:
        case TgdPictureId::SpinRight: {
            auto b = Blank(4, 7, clWhite);
            for (int i = 0; i < 4; ++i) Line(*b, id == TgdPictureId::SpinLeft ? i : 3 - i, 3 - i, id == TgdPictureId::SpinLeft ? i : 3 - i, 3 + i, clBlack);
            return b;
        }
    }
    return Blank(1, 1, clWhite);
}

}  // namespace

TBitmap& GridCheckerboard() {
    static std::unique_ptr<TBitmap> board;
    if (!board) {
        board = Blank(8, 8, clWhite);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x + y) % 2 == 0) board->Canvas().SetPixel(x, y, clBlack);
    }
    return *board;
}

std::unique_ptr<TBitmap> MakeOverlayPattern(TColor c) {
    auto b = Blank(8, 8, clBlack);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 0) b->Canvas().SetPixel(x, y, c);
    return b;
}

TBitmap& GridPicture(TgdPictureId id) {
    static std::array<std::unique_ptr<TBitmap>, 12> pictures;
    auto& slot = pictures[static_cast<size_t>(id)];
    if (!slot) slot = Make(id);
    return *slot;
}

}  // namespace grid
