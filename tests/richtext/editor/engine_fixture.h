#pragma once
// An engine bound to a bitmap canvas for the editor tests: 96 pixels per inch, word wrap at
// the bitmap's width unless a test turns it off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/graphics/bitmap.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/engine/paint_engine.h"

namespace rtedtest {

struct Engine {
    explicit Engine(int width = 400, int height = 300, bool wrap = true) : bitmap(width, height) {
        richtext::InitializeRichTextDocument();
        e.WordWrap = wrap;
        e.WindowWidth = width;
        e.WindowHeight = height;
        e.ReadyToPaint = true;
        e.PaintMode = 0;
        e.SetCanvas(&bitmap.Canvas());
    }
    // The text is read with the cursor at its start (a load leaves it at the end otherwise,
    // and the layout after the load shows the caret there).
    void Load(const std::string& rtf) {
        e.KeepCursorAfterLoad = true;
        e.LoadFromString(rtf, "RTF");
        e.ReformatAll();
    }
    fw::TBitmap bitmap;
    richtext::TRtRTFTextPaint e;
};

inline int LineCount(const richtext::TParagraph* p) {
    int n = 0;
    for (const richtext::TLine* l = p->FirstLine; l; l = l->Next) ++n;
    return n;
}

inline std::string LineText(const richtext::TLine* l) { return std::string(l->Chars, l->Len); }

}  // namespace rtedtest
