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
    // The reader gets the text with zero bytes behind it, as the word editor hands it over.
    std::string buffer = text;
    buffer.resize(text.size() + 10, '\0');
    editor.LoadFromBuffer(buffer.data(), static_cast<int32_t>(text.size()));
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
