#pragma once
// TWordEdit: the word editor, a rich-text editing window with toolbar, rulers and menus that
// callers open for a text, and through its methods the program's service for moving text
// between rich-text controls and strings as RTF, plain text or HTML.
//
// A caller that lets the teacher edit a text: PrepareEditor, SetEditorText(RtRichText1, text),
// give the window the calling window's size and place, ShowModal, then GetRtfText. The window
// has no OK or Cancel: its text is taken when the teacher closes it.
//
// word_edit.cpp holds the window, its menus and the picture insertion; text_format.cpp the
// text-format service, which works on any rich-text control.
#include <cstdint>
#include <string>

#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/menus.h"
#include "richtext/editor/component/rich_text.h"
#include "richtext/editor/toolbar/rt_ruler.h"
#include "richtext/editor/toolbar/rt_toolbar.h"

namespace shell {

// The font plain texts are shown in.
inline constexpr const char* kPlainTextFontName = "Times New Roman";
inline constexpr int32_t kPlainTextFontSize = 10;

class TWordEdit : public fw::TForm {
public:
    explicit TWordEdit(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TWordEdit"; }

    // ---- the window ----
    // Readies the window for an edit: load format RTF, Insert/Picture shown, Insert/Object
    // hidden. The text is loaded by the caller through SetEditorText.
    void PrepareEditor(const std::string& text);
    std::string GetRtfText();
    std::string GetPlainText();
    std::string GetHtmlText();
    void Picture1Click(fw::TObject* sender);
    void Object1Click(fw::TObject* sender);
    // Raises AllFormsCreated: the word editor is the last but one start-up window.
    void FormCreate(fw::TObject* sender);

    // ---- the text-format service for any rich-text control ----
    // Loads text, read as the RTF, HTML or plain text it is whatever the load format: RTF keeps
    // its fonts, any other text is shown in Times New Roman 10.
    static void SetEditorText(richtext::TRtCustomRichText& editor, const std::string& text);
    // The control's text in its save format ("AUTO" becomes "RTF"); "" for an RTF text
    // without any characters. The RTF comes back exactly as written.
    static std::string GetEditorText(richtext::TRtCustomRichText& editor);
    // The document saved in the current save format, up to its first zero byte.
    static std::string GetStreamText(richtext::TRtCustomRichText& editor);
    static void AfterGetText(richtext::TRtCustomRichText& editor);
    // Every character in colour 2 of the document's colour table.
    static void HighlightAllText(richtext::TRtCustomRichText& editor);
    static void SetAllTextFont(richtext::TRtCustomRichText& editor, const std::string& name, int32_t size);
    // Keeps the writing font as the teacher's default font when its size is 8 to 16 points.
    static void RememberDefaultFont(richtext::TRtCustomRichText& editor);

    // Makes this window the data layer's rich text to HTML conversion.
    void BindUiPorts();

    richtext::TRtToolBar* RtToolBar1 = nullptr;
    richtext::TRtRuler* RtRuler1 = nullptr;
    richtext::TRtVertRuler* RtVertRuler1 = nullptr;
    richtext::TRtRichText* RtRichText1 = nullptr;
    fw::TMainMenu* MainMenu1 = nullptr;
    fw::TMenuItem* Edit1 = nullptr;
    fw::TMenuItem* Undo1 = nullptr;
    fw::TMenuItem* Cut1 = nullptr;
    fw::TMenuItem* Copy1 = nullptr;
    fw::TMenuItem* Paste1 = nullptr;
    fw::TMenuItem* Delete1 = nullptr;
    fw::TMenuItem* SelectAll1 = nullptr;
    fw::TMenuItem* Insert1 = nullptr;
    fw::TMenuItem* Picture1 = nullptr;
    fw::TMenuItem* Object1 = nullptr;
    fw::TPopupMenu* PopupMenu1 = nullptr;
    fw::TOpenDialog* OpenDialog1 = nullptr;

private:
    bool boundPorts_ = false;

public:
    ~TWordEdit() override;
};

}  // namespace shell
