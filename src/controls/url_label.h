#pragma once
// TUiURL: a label that looks and acts like a web link. Blue underlined text and a hand
// pointer; the highlight colour while the pointer is over it; a click opens its URL through
// the program's URL opener (http, https and mailto only) and then fires OnClick.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/graphics/colors.h"
#include "framework/widgets/stdctrls.h"

namespace fw {
class TTimer;
}

namespace controls {

class TUiURL : public fw::TLabel {
public:
    // The longest part of a link a click hands on; a longer link is opened with its first
    // this many characters.
    static constexpr size_t kMaxURLLength = 1023;

    explicit TUiURL(fw::TComponent* AOwner);
    ~TUiURL() override;
    std::string ClassName() const override { return "TUiURL"; }
    std::string About() const { return "v1.00"; }

    // The caption shown; when empty the label shows the URL.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& s);
    const std::string& URL() const { return url_; }
    void SetURL(const std::string& s);
    fw::TColor HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(fw::TColor c);
    bool UseVisitedColor() const { return useVisitedColor_; }
    void SetUseVisitedColor(bool v) { useVisitedColor_ = v; }
    fw::TColor VisitedColor() const { return visitedColor_; }
    void SetVisitedColor(fw::TColor c);

    // Whether the pointer is over the label (the hover timer runs).
    bool Hovering() const { return hovering_; }

    // Opens the URL, then fires OnClick, then remembers the visit.
    void DoClick() override;
    void MouseMove(fw::TShiftState Shift, int X, int Y) override;
    // Notes the pointer leaving (CM_MOUSELEAVE); the hover ends at the next timer tick.
    void WndProc(fw::TMessage& Message) override;

protected:
    void Notification(fw::TComponent* c, fw::TOperation op) override;

private:
    void UpdateDisplay();
    void HoverTick();
    static constexpr fw::TColor kNoColorSaved = 0x02000000;

    std::string caption_;
    fw::TColor highlightColor_ = fw::clRed;
    std::string url_;
    bool useVisitedColor_ = false;
    fw::TColor visitedColor_ = fw::clBlack;
    fw::TTimer* hoverTimer_ = nullptr;
    fw::TColor normalColor_ = kNoColorSaved;
    bool pointerInside_ = false;
    bool hovering_ = false;
};

}  // namespace controls
