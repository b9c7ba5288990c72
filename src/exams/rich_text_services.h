#pragma once
// The shared word editor's text services as the exam dialogs use them. The word editor is a
// shell window, above this library, so the shell fills these at start-up; unset (the exam
// tests), a text is still read as what it is (RTF, HTML or plain text, by the same rule the word
// editor loads with), comes out in the control's save format, and no word editor opens.
#include <cstdint>
#include <functional>
#include <string>

namespace fw {
class TCustomForm;
}
namespace richtext {
class TRtCustomRichText;
}

namespace exams {

struct TRichTextServices {
    std::function<void(richtext::TRtCustomRichText& editor, const std::string& text)> SetEditorText;
    std::function<std::string(richtext::TRtCustomRichText& editor)> GetEditorText;
    std::function<void(richtext::TRtCustomRichText& editor, const std::string& name, int32_t size)> SetAllTextFont;
    std::function<void(richtext::TRtCustomRichText& editor)> RememberDefaultFont;
    // Colours the whole text as a selected item is drawn.
    std::function<void(richtext::TRtCustomRichText& editor)> HighlightAllText;
    // Edits the control's text in the word editor placed on the dialog's bounds, and loads the
    // edited text back whatever closed the word editor.
    std::function<void(richtext::TRtCustomRichText& editor, fw::TCustomForm& dialog)> EditInWordEditor;
};
TRichTextServices& RichTextServices();

void LoadEditorText(richtext::TRtCustomRichText& editor, const std::string& text);
std::string EditorText(richtext::TRtCustomRichText& editor);
// The word editor's highlight of the whole text; nothing while it is not there.
void HighlightAllText(richtext::TRtCustomRichText& editor);

}  // namespace exams
