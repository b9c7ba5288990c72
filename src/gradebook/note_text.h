#pragma once
// Notes and general comments are rich texts kept as text: RTF, or plain text for those typed
// before any formatting. These move them in and out of a rich-text editor through the word
// editor's text service (the gradebook ports), or the editor's own reader and writer when no
// service is bound.
#include <string>

namespace richtext {
class TRtCustomRichText;
}

namespace gradebook {

void LoadNoteText(richtext::TRtCustomRichText& editor, const std::string& text);
// The editor's text as RTF ("" for a text without characters).
std::string NoteTextOf(richtext::TRtCustomRichText& editor);
// The editor's plain text.
std::string NotePlainTextOf(richtext::TRtCustomRichText& editor);

}  // namespace gradebook
