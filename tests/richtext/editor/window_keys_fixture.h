#pragma once
// The editor window on a form, offscreen, for the keyboard and scrolling tests: the control is
// placed on a form, given the focus and driven through the window system's key, mouse and
// input-method events by the form driver. The text is read back through the RTF writer.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>

#include "framework/widgets/forms.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/window/rt_edit.h"
#include "support/ui/form_driver.h"

namespace rtwindowtest {

// The control as the program's forms use it; it keeps arrows, Enter and Tab for itself as the
// editor's dialog code says.
class Edit : public richtext::TRtCustomRtfEdit {
public:
    explicit Edit(fw::TComponent* owner) : richtext::TRtCustomRtfEdit(owner) {}
    fw::LRESULT DialogCode() const override {
        return fw::DLGC_WANTARROWS | fw::DLGC_WANTALLKEYS | fw::DLGC_WANTCHARS | fw::DLGC_WANTTAB;
    }
};

struct EditorForm {
    explicit EditorForm(int width = 400, int height = 300, bool wordWrap = true) {
        richtext::InitializeRichTextDocument();
        form = std::make_unique<fw::TForm>(nullptr);
        form->SetName("EditorForm");
        form->SetBounds(0, 0, width + 40, height + 60);
        ed = new Edit(form.get());
        ed->SetName("Editor");
        ed->SetBounds(10, 10, width, height);
        ed->SetParent(form.get());
        // What showing the control's window gives the engine: its canvas and a running layout.
        richtext::TRtEditorEngine& e = ed->Engine();
        if (!e.Canvas()) e.SetCanvas(&ed->Canvas());
        e.ReadyToPaint = true;
        // the edit options every form stores
        e.EditOptions = richtext::rtDefaultEditOptions;
        e.SetPaintModes(0);
        ed->SetWordWrap(wordWrap);
        ed->UpdateClientSize();
        driver = std::make_unique<testsupport::FormDriver>(*form);
        driver->Show();
        driver->Focus(*ed);
        // Keys sent with Shift by an earlier test leave the window system's keyboard state on Shift
        // until the next key: a Shift going up starts this one with no key held.
        if (QWindow* win = form->Widget()->windowHandle())
            QTest::sendKeyEvent(QTest::Release, win, Qt::Key_Shift, QString(), Qt::NoModifier);
    }
    richtext::TRtEditorEngine& E() { return ed->Engine(); }
    // The text is read with the cursor at its start (a load leaves it at the end otherwise,
    // and the layout after the load shows the caret there).
    void Load(const std::string& rtf) {
        E().KeepCursorAfterLoad = true;
        E().LoadFromString(rtf, "RTF");
        E().ReformatAll();
        E().CurPar = E().Paragraphs;
        E().CurLine = E().CurPar->FirstLine;
        E().CurPos = 0;
        E().CursorMoved();
        ed->UpdateVertScrollBar();
    }
    std::string Rtf() { return E().SaveToString("RTF"); }
    // The paragraphs as written, without the header.
    std::string Body() {
        const std::string r = Rtf();
        size_t start = r.find("\\pard");
        if (start == std::string::npos) start = 0;
        size_t end = r.rfind('}');
        return r.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    std::string Text() { return E().PlainText(); }
    int Offset() {
        int32_t abs = 0, chunk = 0, par = 0, off = 0;
        E().CursorInfo(abs, chunk, par, off);
        return abs;
    }
    void At(int offset) {
        E().MoveCursorToOffset(offset);
        E().PositionFromTyping = false;
        E().CursorMoved();
    }
    std::unique_ptr<fw::TForm> form;
    Edit* ed = nullptr;
    std::unique_ptr<testsupport::FormDriver> driver;
};

}  // namespace rtwindowtest
