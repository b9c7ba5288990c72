// The editor engine beside Qt's text engine (QTextDocument) on formatted documents (three
// faces, several sizes and colours, bold and italic runs, a table per section) made at
// benchmark time: painting every page, loading + laying out + painting at 1x, 4x and 16x the
// size, and typing 1,000 characters into the middle of a document, each key laid out and
// painted as on screen. Both sides render into a 700 x 900 window of the same width.
//
// The machine these run on may be shared, so the two sides are interleaved inside every
// iteration (ours, then the peer's, on the same data) and each is timed both by the wall
// clock and by the thread's CPU clock; the ratios come from the same iteration. Counters:
// *_ms / *_cpu_ms per side, and ratio = peer / ours (above 1: we are faster).
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "formatted_doc.h"
#include "side_by_side.h"
#include "framework/graphics/bitmap.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/engine/input_engine.h"

namespace {

using namespace richtext;

constexpr int kWidth = 700;
constexpr int kHeight = 900;
constexpr size_t kMB = 1u << 20;

const benchdoc::FormattedDoc& Doc(size_t bytes) {
    static std::map<size_t, benchdoc::FormattedDoc> docs;
    auto it = docs.find(bytes);
    if (it == docs.end()) it = docs.emplace(bytes, benchdoc::MakeFormattedDoc(bytes)).first;
    return it->second;
}

using benchside::Report;
using benchside::Time;
using benchside::Times;

struct Ours {
    Ours() : bitmap(kWidth, kHeight) {
        InitializeRichTextDocument();
        e.WordWrap = true;
        e.WindowWidth = kWidth;
        e.WindowHeight = kHeight;
        e.ReadyToPaint = true;
        e.PaintMode = 0;
        e.SetCanvas(&bitmap.Canvas());
    }
    void Load(const std::string& rtf) {
        e.LoadLaidOut(rtf, "RTF");
    }
    int PaintAllPages() {
        int windows = 0;
        for (int32_t y = 0; y < e.FormattedTextHeight; y += kHeight, ++windows) {
            e.ScrollY = y;
            e.Repaint();
        }
        e.ScrollY = 0;
        benchmark::DoNotOptimize(bitmap.Canvas().Pixels(10, 10));
        return windows;
    }
    fw::TBitmap bitmap;
    TRtRTFTextInput e;
};

struct Peer {
    Peer() : image(kWidth, kHeight, QImage::Format_RGB32) {
        QFont f("Liberation Serif");
        f.setPixelSize(16);  // 12 points at 96 pixels per inch
        doc.setDefaultFont(f);
        doc.setDocumentMargin(0);
        doc.setTextWidth(kWidth);
    }
    void Load(const std::string& html) {
        doc.setHtml(QString::fromLatin1(html.data(), int(html.size())));
        benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
    }
    void PaintWindow(QPainter& p, double y) {
        p.fillRect(QRect(0, 0, kWidth, kHeight), Qt::white);
        p.save();
        p.translate(0, -y);
        doc.drawContents(&p, QRectF(0, y, kWidth, kHeight));
        p.restore();
    }
    int PaintAllPages() {
        QPainter p(&image);
        const double height = doc.documentLayout()->documentSize().height();
        int windows = 0;
        for (double y = 0; y < height; y += kHeight, ++windows) PaintWindow(p, y);
        p.end();
        benchmark::DoNotOptimize(image.pixel(10, 10));
        return windows;
    }
    QTextDocument doc;
    QImage image;
};

// Painting every page of a document of state.range(0) MB, window by window from the top.
void BM_PaintAllPages(benchmark::State& state) {
    const auto& d = Doc(size_t(state.range(0)) * kMB);
    Ours ours;
    ours.Load(d.Rtf);
    Peer peer;
    peer.Load(d.Html);
    std::vector<Times> o, p;
    int ow = 0, pw = 0;
    for (auto _ : state) {
        o.push_back(Time([&] { ow = ours.PaintAllPages(); }));
        p.push_back(Time([&] { pw = peer.PaintAllPages(); }));
    }
    state.counters["ours_windows"] = ow;
    state.counters["qt_windows"] = pw;
    Report(state, "", o, p);
}
BENCHMARK(BM_PaintAllPages)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading, laying out and painting every page at 1x, 4x and 16x of 1 MB; growth = time at the
// size over time at 1x (linear: 4 and 16).
void BM_LoadLayoutPaintScaling(benchmark::State& state) {
    const size_t sizes[3] = {kMB, 4 * kMB, 16 * kMB};
    std::vector<Times> o[3], p[3];
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const auto& d = Doc(sizes[i]);
            {
                Ours ours;
                o[i].push_back(Time([&] {
                    ours.Load(d.Rtf);
                    ours.PaintAllPages();
                }));
            }
            {
                Peer peer;
                p[i].push_back(Time([&] {
                    peer.Load(d.Html);
                    peer.PaintAllPages();
                }));
            }
        }
    }
    const char* names[3] = {"1x_", "4x_", "16x_"};
    for (int i = 0; i < 3; ++i) Report(state, names[i], o[i], p[i]);
    for (const char* side : {"ours", "qt"}) {
        const double base = state.counters[std::string("1x_") + side + "_ms"];
        state.counters[std::string("growth4x_") + side] = state.counters[std::string("4x_") + side + "_ms"] / base;
        state.counters[std::string("growth16x_") + side] = state.counters[std::string("16x_") + side + "_ms"] / base;
    }
}
BENCHMARK(BM_LoadLayoutPaintScaling)->Unit(benchmark::kMillisecond)->Iterations(1);

// Typing 1,000 characters into the middle of a document of state.range(0) MB: each of our keys
// is laid out and painted by the engine as the editor window does; each of the peer's inserts
// the character, lays the document out and paints the window around the cursor. Keys of the
// two sides alternate. Reports the median and the slowest 1 % of a key, in milliseconds.
void BM_TypeInMiddle(benchmark::State& state) {
    constexpr int kKeys = 1000;
    const std::string typed = "The quiz average rose by four points. ";
    const auto& d = Doc(size_t(state.range(0)) * kMB);
    std::vector<double> ow, oc, pw, pc;
    for (auto _ : state) {
        Ours ours;
        ours.Load(d.Rtf);
        int32_t total = 0;
        for (TParagraph* p = ours.e.Paragraphs; p; p = p->Next, ++total)
            for (TLine* l = p->FirstLine; l; l = l->Next) total += l->Len;
        // the middle of the text, moved to the start of a body paragraph's second sentence
        ours.e.MoveCursorToOffset(total / 2);
        ours.e.ShowCursor();
        Peer peer;
        peer.Load(d.Html);
        QTextCursor cursor(&peer.doc);
        cursor.setPosition(peer.doc.characterCount() / 2);
        QPainter painter(&peer.image);
        for (int i = 0; i < kKeys; ++i) {
            const char ch = typed[size_t(i) % typed.size()];
            Times t = Time([&] { ours.e.InputText(std::string(1, ch), true); });
            ow.push_back(t.Wall);
            oc.push_back(t.Cpu);
            t = Time([&] {
                cursor.insertText(QString(QChar::fromLatin1(ch)));
                benchmark::DoNotOptimize(peer.doc.documentLayout()->documentSize());
                const QRectF r = peer.doc.documentLayout()->blockBoundingRect(cursor.block());
                peer.PaintWindow(painter, std::max(0.0, r.top() - kHeight / 2));
            });
            pw.push_back(t.Wall);
            pc.push_back(t.Cpu);
        }
        state.counters["ours_pages"] = ours.e.LayoutPageCount;
    }
    auto pct = [](std::vector<double> v, int perMille) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, v.size() * size_t(perMille) / 1000)];
    };
    state.counters["ours_p50_ms"] = pct(ow, 500);
    state.counters["ours_p99_ms"] = pct(ow, 990);
    state.counters["ours_max_ms"] = pct(ow, 1000);
    state.counters["ours_cpu_p99_ms"] = pct(oc, 990);
    state.counters["qt_p50_ms"] = pct(pw, 500);
    state.counters["qt_p99_ms"] = pct(pw, 990);
    state.counters["qt_max_ms"] = pct(pw, 1000);
    state.counters["qt_cpu_p99_ms"] = pct(pc, 990);
}
BENCHMARK(BM_TypeInMiddle)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
