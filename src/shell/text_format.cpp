// The word editor's text-format service: texts in and out of any rich-text control as RTF
// (through a temporary file in the program folder), plain text or HTML (through memory), and
// the whole-text formatting the test editor and the question editor use.
#include <filesystem>
#include <memory>

#include "data/common_helpers.h"
#include "data/program_paths.h"
#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "framework/core/streams.h"
#include "richtext/document/rt_defs.h"
#include "shell/word_edit.h"

namespace shell {

namespace {

// The colour-table entry a highlighted text is drawn in.
constexpr uint8_t kHighlightColorIndex = 2;
// SetSelAttr's flag for the text colour alone.
constexpr uint8_t kSelTextColor = 0x04;
// The default font is remembered only for ordinary text sizes.
constexpr int32_t kDefaultFontMinSize = 8, kDefaultFontMaxSize = 16;
// Temporary names tried after JJ: J1 .. J99.
constexpr int kLastTempNumber = 99;

// A name is taken while anything (a file or a folder) is there.
bool NameTaken(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The first of JJ.<ext>, J1.<ext> .. J99.<ext> in the program folder that is free once it
// has been deleted; J99 when none is.
std::string TempConversionFile(const std::string& format) {
    const std::string folder = data::ProgramFolder();
    std::string path = folder + "JJ." + format;
    fw::DeleteFile(path);
    for (int n = 1; NameTaken(path) && n <= kLastTempNumber; ++n) {
        path = folder + "J" + fw::IntToStr(n) + "." + format;
        fw::DeleteFile(path);
    }
    return path;
}

}  // namespace

std::string TWordEdit::GetStreamText(richtext::TRtCustomRichText& editor) {
    fw::TMemoryStream stream;
    editor.SaveToStream(stream);
    std::string bytes = stream.DataString();
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

std::string TWordEdit::GetEditorText(richtext::TRtCustomRichText& editor) {
    std::string format = fw::UpperCase(editor.TextSaveFormat());
    if (format == "AUTO") {
        editor.SetTextSaveFormat("RTF");
        format = "RTF";
    }
    if (format != "RTF") return GetStreamText(editor);

    // A text of empty paragraphs or pictures alone counts as no text.
    editor.SetTextSaveFormat("ANSI");
    std::string plain = GetStreamText(editor);
    editor.SetTextSaveFormat("RTF");
    plain = fw::TrimRight(plain);
    std::string visible;
    for (char c : plain)
        if (c != '\r' && c != '\n') visible += c;
    if (visible.empty()) return {};

    const std::string path = TempConversionFile(format);
    try {
        fw::TFileStream file(path, fw::fmCreate);
        editor.SaveToStream(file);
    } catch (const fw::Exception&) {
        fw::DeleteFile(path);
        return {};
    }
    if (!fw::FileExists(path)) return {};
    // The RTF goes back exactly as written: its line breaks end control words, so taking
    // them out would glue a control word to the text after it.
    std::string rtf;
    const bool read = fw::ReadFileBytes(path, rtf);
    fw::DeleteFile(path);
    return read ? rtf : std::string();
}

void TWordEdit::SetEditorText(richtext::TRtCustomRichText& editor, const std::string& text) {
    const bool plain = text.compare(0, 6, "{\\rtf1") != 0;
    if (plain) {
        editor.GetWritingFont().SetName(kPlainTextFontName);
        editor.GetWritingFont().SetSize(kPlainTextFontSize);
    }
    editor.LoadTextDetectingFormat(text);
    if (plain) {
        editor.SelectAll();
        editor.GetWritingFont().SetName(kPlainTextFontName);
        editor.GetWritingFont().SetSize(kPlainTextFontSize);
        editor.SetSelLength(0);
    }
}

void TWordEdit::AfterGetText(richtext::TRtCustomRichText&) {}

void TWordEdit::HighlightAllText(richtext::TRtCustomRichText& editor) {
    editor.SelectAll();
    richtext::TAttr attr;
    attr.Color = kHighlightColorIndex;
    editor.SetSelAttr(attr, kSelTextColor);
    editor.SetSelLength(0);
}

void TWordEdit::SetAllTextFont(richtext::TRtCustomRichText& editor, const std::string& name, int32_t size) {
    editor.SelectAll();
    editor.GetWritingFont().SetName(name);
    editor.GetWritingFont().SetSize(size);
    editor.SetSelLength(0);
}

void TWordEdit::RememberDefaultFont(richtext::TRtCustomRichText& editor) {
    const std::string name = editor.GetWritingFont().GetName();
    const int32_t size = editor.GetWritingFont().GetSize();
    if (size < kDefaultFontMinSize || size > kDefaultFontMaxSize) return;
    data::GlobalSetup.DFFN = name;
    data::GlobalSetup.DFSI = size;
    data::FlushGlobalSettings();
}

}  // namespace shell
