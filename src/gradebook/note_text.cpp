// Notes in and out of rich-text editors.
#include "gradebook/note_text.h"

#include "framework/core/streams.h"
#include "gradebook/gradebook_ports.h"
#include "richtext/editor/component/rich_text.h"

namespace gradebook {

namespace {

std::string SavedText(richtext::TRtCustomRichText& editor, const std::string& format) {
    if (GradebookPorts().GetEditorText) return GradebookPorts().GetEditorText(editor, format);
    const std::string before = editor.TextSaveFormat();
    editor.SetTextSaveFormat(format);
    fw::TMemoryStream stream;
    editor.SaveToStream(stream);
    editor.SetTextSaveFormat(before);
    std::string bytes = stream.DataString();
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

}  // namespace

void LoadNoteText(richtext::TRtCustomRichText& editor, const std::string& text) {
    if (GradebookPorts().SetEditorText) {
        GradebookPorts().SetEditorText(editor, text);
        return;
    }
    std::string buffer = text;
    buffer.resize(text.size() + 10, '\0');
    editor.LoadFromBuffer(buffer.data(), static_cast<int32_t>(text.size()));
}

std::string NoteTextOf(richtext::TRtCustomRichText& editor) {
    if (GradebookPorts().GetEditorText) return GradebookPorts().GetEditorText(editor, "RTF");
    // A text of empty paragraphs counts as no text, as the word editor's service has it.
    const std::string plain = SavedText(editor, "ANSI");
    if (plain.find_first_not_of(" \r\n\t") == std::string::npos) return {};
    return SavedText(editor, "RTF");
}

std::string NotePlainTextOf(richtext::TRtCustomRichText& editor) { return SavedText(editor, "ANSI"); }

}  // namespace gradebook
