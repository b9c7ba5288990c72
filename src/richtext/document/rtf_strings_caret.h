#pragma once
// TRtRtfStrings, a list-of-lines view of a document (one line per paragraph), and TCaret, the
// editor window's system caret. The caret reaches the window system through TRtCaretHost, which
// the editor window implements; the document library itself has no window.
#include <cstdint>
#include <string>

#include "framework/core/string_list.h"
#include "richtext/document/text_io.h"

namespace richtext {

class TRtRtfStrings : public fw::TStrings {
public:
    explicit TRtRtfStrings(TRtRTFTextIo* engine) : Engine(engine) {}
    std::string ClassName() const override { return "TRtRtfStrings"; }
    int Count() const override { return Engine->ParagraphCount(); }
    std::string Get(int index) const override { return Engine->ParagraphText(index); }
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override { Engine->DeleteParagraphNumber(index); }
    void Clear() override { Engine->Clear(); }
    void SetUpdateState(bool updating) override;
    // Loads any format the document reads (the format is detected); a failed load is quiet.
    void LoadFromStream(fw::TStream& stream);
    // Always writes plain text.
    void SaveToStream(fw::TStream& stream);

    TRtRTFTextIo* Engine;
};

// The window-system side of the caret.
class TRtCaretHost {
public:
    virtual ~TRtCaretHost() = default;
    virtual bool HasWindow() const = 0;
    virtual bool Focused() const = 0;
    virtual void CreateCaret(int32_t width, int32_t height) = 0;  // a solid caret
    virtual void DestroyCaret() = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;
    virtual void SetCaretPos(int32_t x, int32_t y) = 0;
};

class TCaret {
public:
    TCaret(TRtCaretHost* editor, TRtRTFText* engine) : Editor(editor), Engine(engine) {}
    bool GetVisible() const { return shown_; }
    void SetEnabled(bool value);
    void SetCaretDisabled(bool value);
    // Height before width, as the editor passes them.
    void SetBounds(int32_t x, int32_t y, int32_t height, int32_t width);
    void SetWidth(int32_t width);
    void SetVisible(bool show);

    int32_t X = 0, Y = 0, Width = 3, Height = 16;
    bool Enabled() const { return enabled_; }
    bool Created() const { return created_; }
    TRtCaretHost* Editor;
    TRtRTFText* Engine;

private:
    void Create();
    void ApplyPosition();
    int32_t ToScreen(int32_t v) const;
    bool shown_ = false, created_ = false, enabled_ = false, disabled_ = false;
};

}  // namespace richtext
