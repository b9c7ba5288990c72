// A megabyte of plain text in the editor window, as a teacher pastes it from another program
// into a comment or a question: pasting it through the clipboard (Ctrl+V), setting it by code,
// then a key typed at its end, Home, End, Ctrl+End from the start and a line break typed at the
// end, each sent as a key event through the window and laid out and painted as on screen.
// Three shapes of text: one line of words (one paragraph wrapped into some 15,000 lines), one
// line without a blank (base64: every line is broken where it overflows) and many short lines
// (base64 with a line break every 76 characters: some 14,000 paragraphs).
//
// The peer is Qt's own rich-text editor (QTextEdit) of the same size: the same text inserted
// from the clipboard's MIME data or set by code, and the same keys. The two sides alternate in
// every iteration; *_ms / *_cpu_ms per side and ratio = peer / ours (above 1: we are faster).
// LONG_TEXT_MB=n makes the text n megabytes, to see how a side grows with the length.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextEdit>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "side_by_side.h"
#include "framework/widgets/application.h"
#include "framework/widgets/clipboard.h"
#include "framework/widgets/forms.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/window/rt_edit.h"

namespace {

using namespace richtext;
using benchside::Report;
using benchside::Time;
using benchside::Times;

constexpr int kWidth = 500;
constexpr int kHeight = 300;
constexpr size_t kMB = 1u << 20;

enum Shape { kWords = 0, kOneToken = 1, kManyLines = 2 };

// A fixed pseudo-random megabyte in the chosen shape (the same bytes every run).
const std::string& Text(int shape) {
    static std::string texts[3];
    std::string& t = texts[shape];
    if (!t.empty()) return t;
    static const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const char* mb = std::getenv("LONG_TEXT_MB");
    const size_t size = (mb ? size_t(std::atoi(mb)) : 1) * kMB;
    t.reserve(size + 100);
    int column = 0, word = 0;
    while (t.size() < size) {
        if (shape == kWords) {
            if (word == 0) word = 2 + int(next() % 9);
            t.push_back(char('a' + next() % 26));
            if (--word == 0) t.push_back(' ');
        } else {
            t.push_back(kB64[next() % 64]);
            if (shape == kManyLines && ++column == 76) {
                t += "\r\n";
                column = 0;
            }
        }
    }
    return t;
}

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// The editor window on a shown form with the focus, as a comment box of the program has it.
struct Ours {
    Ours() {
        InitializeRichTextDocument();
        form = std::make_unique<fw::TForm>(nullptr);
        form->SetBounds(0, 0, kWidth + 20, kHeight + 20);
        ed = new TRtCustomRtfEdit(form.get());
        ed->SetBounds(0, 0, kWidth, kHeight);
        ed->SetParent(form.get());
        ed->Engine().EditOptions = rtDefaultEditOptions;
        // wrapped at its width, as the program's notes and comments are
        ed->SetEditBoxModes({rtemLimitTextWidth});
        form->Show();
        ed->SetFocus();
        QApplication::processEvents();
    }
    QWidget* W() { return ed->Widget(); }
    void Focus() {
        ed->Widget()->window()->activateWindow();
        ed->SetFocus();
        QApplication::processEvents();
    }
    void Paste(const std::string& text) {
        fw::TClipboard& cb = fw::Clipboard();
        cb.Open();
        cb.Clear();
        cb.SetAsText(text);
        cb.Close();
        SendKey(W(), Qt::Key_V, Qt::ControlModifier);
    }
    void Set(const std::string& text) {
        ed->SetTextString(text);
        QApplication::processEvents();
    }
    void Clear() {
        ed->Clear();
        QApplication::processEvents();
    }
    std::unique_ptr<fw::TForm> form;
    TRtCustomRtfEdit* ed = nullptr;
};

// QTextEdit with its paste of MIME data reachable (what its Ctrl+V runs).
struct PeerEdit : QTextEdit {
    using QTextEdit::insertFromMimeData;
};

struct Peer {
    Peer() {
        edit.resize(kWidth, kHeight);
        edit.show();
        edit.setFocus();
        QApplication::processEvents();
    }
    QWidget* W() { return edit.viewport(); }
    void Focus() {
        edit.activateWindow();
        edit.setFocus();
        QApplication::processEvents();
    }
    void Paste(const std::string& text) {
        QMimeData data;
        data.setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
        edit.insertFromMimeData(&data);
        edit.ensureCursorVisible();
        QApplication::processEvents();
    }
    void Set(const std::string& text) {
        edit.setPlainText(QString::fromLatin1(text.data(), qsizetype(text.size())));
        QApplication::processEvents();
    }
    void Clear() {
        edit.clear();
        QApplication::processEvents();
    }
    PeerEdit edit;
};

template <class Side>
void Keys(Side& s, std::vector<Times> (&t)[5]) {
    QWidget* w = s.W();
    t[0].push_back(Time([&] { SendKey(w, Qt::Key_X, Qt::NoModifier, "x"); }));
    t[0].push_back(Time([&] { SendKey(w, Qt::Key_Y, Qt::NoModifier, "y"); }));
    t[1].push_back(Time([&] { SendKey(w, Qt::Key_Home, Qt::NoModifier); }));
    t[2].push_back(Time([&] { SendKey(w, Qt::Key_End, Qt::NoModifier); }));
    SendKey(w, Qt::Key_Home, Qt::ControlModifier);
    t[3].push_back(Time([&] { SendKey(w, Qt::Key_End, Qt::ControlModifier); }));
    t[4].push_back(Time([&] { SendKey(w, Qt::Key_Return, Qt::NoModifier, "\r"); }));
}

// A megabyte pasted (state.range(1) == 0) or set by code (1) in the shape state.range(0), then
// the keys at its end.
void BM_MegabyteThenKeys(benchmark::State& state) {
    const int shape = int(state.range(0));
    const bool byCode = state.range(1) != 0;
    const std::string& text = Text(shape);
    Ours ours;
    Peer peer;
    std::vector<Times> oIn, pIn, oKeys[5], pKeys[5];
    for (auto _ : state) {
        ours.Focus();
        ours.Clear();
        oIn.push_back(Time([&] { byCode ? ours.Set(text) : ours.Paste(text); }));
        if (byCode) SendKey(ours.W(), Qt::Key_End, Qt::ControlModifier);
        Keys(ours, oKeys);
        peer.Focus();
        peer.Clear();
        pIn.push_back(Time([&] { byCode ? peer.Set(text) : peer.Paste(text); }));
        if (byCode) SendKey(peer.W(), Qt::Key_End, Qt::ControlModifier);
        Keys(peer, pKeys);
    }
    const char* names[5] = {"key_", "home_", "end_", "ctrlend_", "enter_"};
    Report(state, byCode ? "set_" : "paste_", oIn, pIn);
    for (int i = 0; i < 5; ++i) Report(state, names[i], oKeys[i], pKeys[i]);
    state.counters["paragraphs"] = ours.ed->Engine().ParagraphCount();
}
BENCHMARK(BM_MegabyteThenKeys)
    ->ArgNames({"shape", "by_code"})
    ->ArgsProduct({{kWords, kOneToken, kManyLines}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Thirty keys typed one after the other at the end of a megabyte set by code in the shape
// state.range(0): the median and the slowest key of each side.
void BM_KeysAtEndOfMegabyte(benchmark::State& state) {
    const int shape = int(state.range(0));
    const std::string& text = Text(shape);
    Ours ours;
    Peer peer;
    std::vector<Times> o, p;
    for (auto _ : state) {
        ours.Focus();
        ours.Set(text);
        SendKey(ours.W(), Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 30; ++i)
            o.push_back(Time([&] { SendKey(ours.W(), Qt::Key_A + i % 26, Qt::NoModifier, QString(QChar('a' + i % 26))); }));
        peer.Focus();
        peer.Set(text);
        SendKey(peer.W(), Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 30; ++i)
            p.push_back(Time([&] { SendKey(peer.W(), Qt::Key_A + i % 26, Qt::NoModifier, QString(QChar('a' + i % 26))); }));
    }
    Report(state, "", o, p);
    auto slowest = [](const std::vector<Times>& v) {
        double m = 0;
        for (const Times& t : v) m = std::max(m, t.Wall);
        return m;
    };
    state.counters["ours_max_ms"] = slowest(o);
    state.counters["qt_max_ms"] = slowest(p);
}
BENCHMARK(BM_KeysAtEndOfMegabyte)->ArgName("shape")->Arg(kWords)->Arg(kOneToken)->Arg(kManyLines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fw::EnsureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
