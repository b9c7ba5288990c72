#pragma once
// An editing engine bound to a bitmap canvas for the key-script tests: 96 pixels per inch, word
// wrap at the bitmap's width. Scripts drive it by calls (typed strings, keys) and read the text
// back through the document's RTF writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/graphics/bitmap.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/engine/input_engine.h"

namespace rtinputtest {

struct Editor {
    explicit Editor(int width = 400, int height = 300, bool wrap = true) : bitmap(width, height) {
        richtext::InitializeRichTextDocument();
        e.WordWrap = wrap;
        e.WindowWidth = width;
        e.WindowHeight = height;
        e.ReadyToPaint = true;
        e.PaintMode = 0;
        e.SetCanvas(&bitmap.Canvas());
        // as the editor window does: a moved cursor writes with the attribute of the text before it
        e.OnCursorMovedHook = [](richtext::TRtRTFTextInput* t) {
            if (t->PositionFromTyping || !t->CurLine || !t->CurLine->Attrs) return;
            const int i = t->CurPos > 0 ? std::min<int>(t->CurPos, t->CurLine->Len) - 1 : 0;
            t->WritingAttr = t->CurLine->Len > 0 ? t->CurLine->Attrs[i] : t->CurPar->ParAttr;
        };
    }
    // The text is read with the cursor at its start (a load leaves it at the end otherwise,
    // and the layout after the load shows the caret there).
    void Load(const std::string& rtf) {
        e.KeepCursorAfterLoad = true;
        e.LoadFromString(rtf, "RTF");
        e.ReformatAll();
        e.CurPar = e.Paragraphs;
        e.CurLine = e.CurPar->FirstLine;
        e.CurPos = 0;
    }
    std::string Rtf() { return e.SaveToString("RTF"); }
    // The text between the header and the closing brace: paragraphs and their formatting.
    std::string Body() {
        const std::string r = Rtf();
        size_t start = r.find("\\pard");
        if (start == std::string::npos) start = 0;
        size_t end = r.rfind('}');
        return r.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    // Puts the cursor at an absolute offset (paragraph ends count one).
    void At(int offset) {
        e.MoveCursorToOffset(offset);
        e.CursorMoved();
    }
    void Type(const std::string& s) { e.InputText(s, true); }
    // Undoes every recorded change.
    void UndoAll() {
        while (e.UndoRecordCount() > 0) e.Undo();
    }
    int Offset() {
        int32_t abs = 0, chunk = 0, par = 0, off = 0;
        e.CursorInfo(abs, chunk, par, off);
        return abs;
    }
    fw::TBitmap bitmap;
    richtext::TRtRTFTextInput e;
};

}  // namespace rtinputtest
