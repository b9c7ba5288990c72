#pragma once
// An editor window on a form, shown offscreen, for the tests of its programming interface. The
// control counts its change events and its invalidations, so that a test sees whether an
// operation reported a change or asked for a repaint.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/widgets/forms.h"
#include "richtext/document/rt_framework.h"
#include "richtext/editor/objects/rt_embedded_objects.h"
#include "richtext/editor/window/rt_edit.h"
#include "support/ui/form_driver.h"

namespace rtapitest {

class CountingEdit : public richtext::TRtCustomRtfEdit {
public:
    explicit CountingEdit(fw::TComponent* owner) : TRtCustomRtfEdit(owner) {}
    void DoChange() override {
        ++Changes;
        TRtCustomRtfEdit::DoChange();
    }
    void Invalidate() override {
        ++Invalidations;
        TRtCustomRtfEdit::Invalidate();
    }
    int Changes = 0, Invalidations = 0;
};

struct EditorForm {
    explicit EditorForm(int width = 400, int height = 300) {
        richtext::InitializeRichTextDocument();
        richtext::InitializeEmbeddedObjects();
        form = std::make_unique<fw::TForm>();
        form->SetBounds(0, 0, width + 40, height + 40);
        edit = new CountingEdit(form.get());
        edit->SetName("RtEdit1");
        edit->SetBounds(10, 10, width, height);
        edit->SetParent(form.get());
        driver = std::make_unique<testsupport::FormDriver>(*form);
        driver->Show();
        // The engine lays out and paints into the control's buffer at its size, wrapping at
        // the window, as an editor on a form does.
        richtext::TRtEditorEngine& e = edit->Engine();
        e.SetCanvas(&edit->Canvas());
        e.WordWrap = true;
        e.WindowWidth = width;
        e.WindowHeight = height;
        e.ReadyToPaint = true;
        e.PaintMode = 0;
        e.ReformatAll();
    }
    richtext::TRtEditorEngine& E() { return edit->Engine(); }
    // Loads RTF (or any format the detection knows) and lays it out.
    void Load(const std::string& text) {
        edit->SetTextString(text);
        edit->Changes = edit->Invalidations = 0;
    }
    std::string Text() { return E().PlainText(); }
    std::string Rtf() { return E().SaveToString("RTF"); }
    void ResetCounts() { edit->Changes = edit->Invalidations = 0; }

    std::unique_ptr<fw::TForm> form;
    CountingEdit* edit = nullptr;
    std::unique_ptr<testsupport::FormDriver> driver;
};

}  // namespace rtapitest
