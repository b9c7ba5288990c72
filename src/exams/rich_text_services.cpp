// The exam dialogs' access to the shared word editor's text services.
#include "exams/rich_text_services.h"

#include "framework/core/streams.h"
#include "richtext/editor/component/rich_text.h"

namespace exams {

TRichTextServices& RichTextServices() {
    static TRichTextServices services;
    return services;
}

void LoadEditorText(richtext::TRtCustomRichText& editor, const std::string& text) {
    if (RichTextServices().SetEditorText) {
        RichTextServices().SetEditorText(editor, text);
        return;
    }
    // Without the word editor the text is still read as what it is, as the word editor reads it.
    editor.LoadTextDetectingFormat(text);
}

std::string EditorText(richtext::TRtCustomRichText& editor) {
    if (RichTextServices().GetEditorText) return RichTextServices().GetEditorText(editor);
    fw::TMemoryStream stream;
    editor.SaveToStream(stream);
    return stream.DataString();
}

void HighlightAllText(richtext::TRtCustomRichText& editor) {
    if (RichTextServices().HighlightAllText) RichTextServices().HighlightAllText(editor);
}

}  // namespace exams
