// Cursors: the stock shapes, cursors made from the program's own pictures with their hot
// spots, and showing a cursor over a window. An HCURSOR is a number in one table; the screen
// maps TCursor numbers (negative for the stock ones, positive for the program's own) onto it.
#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <map>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/qt_graphics.h"
#include "framework/widgets/cursors_p.h"
#include "framework/widgets/forms.h"

namespace fw {

namespace {

struct CursorEntry {
    QCursor Cursor;
    TPoint HotSpot;
};

// Entry 0 is "the window's default"; the stock shapes follow in a fixed order.
std::vector<CursorEntry>& Table() {
    static std::vector<CursorEntry> table;
    return table;
}

HWND gCursorWindow = 0;
HCURSOR gShown = 0;

Qt::CursorShape StockShape(TCursor c) {
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: case crSQLWait: return Qt::WaitCursor;
    case crDrag: case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

HCURSOR Add(const QCursor& c, TPoint hot) {
    if (Table().empty()) Table().push_back(CursorEntry{QCursor(Qt::ArrowCursor), {}});
    Table().push_back(CursorEntry{c, hot});
    return Table().size() - 1;
}

}  // namespace

HCURSOR StockCursor(TCursor c) {
    static std::map<TCursor, HCURSOR> stock;
    if (c >= 0 && c != crDefault) c = crArrow;
    auto it = stock.find(c);
    if (it != stock.end()) return it->second;
    HCURSOR h = Add(QCursor(StockShape(c)), {});
    stock[c] = h;
    return h;
}

QCursor CursorOfHandle(HCURSOR h) {
    if (h == 0 || h >= Table().size()) return QCursor(Qt::ArrowCursor);
    return Table()[h].Cursor;
}

QCursor CursorOf(TCursor c) { return CursorOfHandle(Screen ? Screen->Cursors(c) : StockCursor(c)); }

TPoint CursorHotSpot(HCURSOR h) {
    if (h == 0 || h >= Table().size()) return {};
    return Table()[h].HotSpot;
}

HCURSOR CreateCursor(int hotX, int hotY, int width, int height, const uint8_t* andMask, const uint8_t* xorMask) {
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andMask || !xorMask) return 0;
    QImage img(width, height, QImage::Format_ARGB32);
    int stride = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t byte = static_cast<size_t>(y * stride + x / 8);
            int bit = 7 - x % 8;
            bool a = (andMask[byte] >> bit) & 1;
            bool o = (xorMask[byte] >> bit) & 1;
            QRgb px = a && !o ? qRgba(0, 0, 0, 0) : (!a && o ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255));
            img.setPixel(x, y, px);
        }
    hotX = std::clamp(hotX, 0, width - 1);
    hotY = std::clamp(hotY, 0, height - 1);
    return Add(QCursor(QPixmap::fromImage(img), hotX, hotY), {hotX, hotY});
}

HCURSOR CreateCursorFromBitmap(const TBitmap& image, TColor transparentColor, int hotX, int hotY) {
    const QImage& src = BitmapImage(const_cast<TBitmap&>(image));
    if (src.isNull() || src.width() <= 0 || src.height() <= 0) return 0;
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    QRgb key = ToQColor(transparentColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == key) img.setPixel(x, y, qRgba(0, 0, 0, 0));
    hotX = std::clamp(hotX, 0, img.width() - 1);
    hotY = std::clamp(hotY, 0, img.height() - 1);
    return Add(QCursor(QPixmap::fromImage(img), hotX, hotY), {hotX, hotY});
}

void NoteCursorWindow(HWND wnd) { gCursorWindow = wnd; }

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = gShown;
    gShown = cursor;
    TControl* c = FindControlByHandle(gCursorWindow);
    QWidget* w = c ? c->Widget() : nullptr;
    if (!w) return old;
    if (cursor == 0) {
        // The window's own shape: its Cursor property, or Qt's default for the widget.
        if (c->Cursor() == crDefault) w->unsetCursor();
        else w->setCursor(CursorOf(c->Cursor()));
    } else {
        w->setCursor(CursorOfHandle(cursor));
    }
    return old;
}

}  // namespace fw
