#pragma once
// An editor window on a real form, shown offscreen, for the mouse and clipboard tests. The
// engine gets its canvas and window size here directly, as the window's creation gives them.
// Points of characters are found through the engine's caret, so the tests click where the
// teacher sees the character.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/forms.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/window/rt_edit.h"
#include "support/ui/form_driver.h"

namespace rtmousetest {

// The editor with its hyperlink calls recorded and its edit permission under the test's control.
class TestEdit : public richtext::TRtCustomRtfEdit {
public:
    using TRtCustomRtfEdit::TRtCustomRtfEdit;
    struct Link {
        std::string Text, Stamp;
        int32_t Line;
    };
    void DoHyperLink(const std::string& text, const std::string& stamp, int32_t line) override {
        Links.push_back({text, stamp, line});
    }
    bool CanEdit() override {
        ++CanEditCalls;
        if (RefuseEdit) return false;
        return TRtCustomRtfEdit::CanEdit();
    }
    void DoChange() override { ++Changes; }
    std::vector<Link> Links;
    bool RefuseEdit = false;
    int CanEditCalls = 0, Changes = 0;
};

struct EditForm {
    explicit EditForm(int width = 400, int height = 300) {
        richtext::InitializeRichTextDocument();
        form = std::make_unique<fw::TForm>();
        form->SetBounds(0, 0, width + 40, height + 40);
        edit = Add(width, height);
        driver = std::make_unique<testsupport::FormDriver>(*form);
        driver->Show();
    }
    TestEdit* Add(int width, int height, int left = 0) {
        auto* ed = new TestEdit(form.get());
        ed->SetBounds(left, 0, width, height);
        ed->SetParent(form.get());
        richtext::TRtEditorEngine& e = ed->Engine();
        e.SetCanvas(&ed->Canvas());
        e.WordWrap = true;
        e.WindowWidth = width;
        e.WindowHeight = height;
        e.ReadyToPaint = true;
        e.PaintMode = 0;
        e.EditOptions = richtext::rtDefaultEditOptions;
        return ed;
    }
    richtext::TRtEditorEngine& E() { return edit->Engine(); }
    void Load(const std::string& rtf, TestEdit* ed = nullptr) {
        richtext::TRtEditorEngine& e = (ed ? ed : edit)->Engine();
        // read with the cursor at the start: the layout after the load shows the caret
        e.KeepCursorAfterLoad = true;
        e.LoadFromString(rtf, "RTF");
        e.ReformatAll();
        e.CurPar = e.Paragraphs;
        e.CurLine = e.CurPar->FirstLine;
        e.CurPos = 0;
    }
    // The window point inside the character at an absolute offset (paragraph ends count one).
    fw::TPoint At(int offset, TestEdit* ed = nullptr) {
        richtext::TRtEditorEngine& e = (ed ? ed : edit)->Engine();
        richtext::TParagraph* par = e.CurPar;
        richtext::TLine* line = e.CurLine;
        const int pos = e.CurPos;
        e.MoveCursorToOffset(offset);
        const int32_t x = e.ScreenXOfOffset(e.CurPar, e.CurLine, e.CurPos);
        const int32_t y = e.LayoutToScreen(e.CurLine->Top - e.ScrollY + e.CurLine->Height / 2);
        e.CurPar = par;
        e.CurLine = line;
        e.CurPos = pos;
        return {x + 2, y};
    }
    // The selected text of one paragraph's text (offsets are those of PlainText without CR LF).
    std::string Selected(TestEdit* ed = nullptr) {
        richtext::TRtEditorEngine& e = (ed ? ed : edit)->Engine();
        int32_t start = 0, length = 0;
        if (!e.GetSelectionRange(start, length) || length <= 0) return {};
        std::string all;
        for (int i = 0; i < e.ParagraphCount(); ++i) all += e.ParagraphText(i) + "\n";
        return all.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    }
    std::string Text(TestEdit* ed = nullptr) {
        richtext::TRtEditorEngine& e = (ed ? ed : edit)->Engine();
        std::string all;
        for (int i = 0; i < e.ParagraphCount(); ++i) all += (i ? "\n" : "") + e.ParagraphText(i);
        return all;
    }
    int Cursor() { return E().CursorOffset(); }

    // The window system's order of a click: press, (click) release.
    void Click(const fw::TPoint& p, fw::TShiftState shift = {}) {
        edit->MouseDown(fw::mbLeft, shift, p.X, p.Y);
        edit->MouseUp(fw::mbLeft, shift, p.X, p.Y);
    }
    // A double click: the first click, then the double-click event and the second press.
    void DoubleClick(const fw::TPoint& p) {
        edit->MouseMove({}, p.X, p.Y);
        Click(p);
        edit->DblClick();
        edit->MouseDown(fw::mbLeft, fw::TShiftState{fw::ssDouble}, p.X, p.Y);
        edit->MouseUp(fw::mbLeft, {}, p.X, p.Y);
    }

    std::unique_ptr<fw::TForm> form;
    TestEdit* edit = nullptr;
    std::unique_ptr<testsupport::FormDriver> driver;
};

inline std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 " + body + "}";
}

}  // namespace rtmousetest
