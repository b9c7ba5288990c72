#pragma once
// The values the program's forms store for their rich-text editors. Every form stores the same
// set but for four values a window may give its own way; applying them here keeps the seven
// editors alike where their forms are alike, and leaves the component's own defaults alone.
#include <string>

#include "framework/widgets/controls.h"

namespace richtext {

class TRtCustomRichText;

struct TRtFormValues {
    std::string TextSaveFormat = "AUTO";
    // rtemLimitTextWidth: the text wraps at the editor's width; without it, at the page's.
    bool LimitTextWidth = true;
    fw::TScrollStyle ScrollBars = fw::TScrollStyle::ssNone;
    fw::TBorderStyle BorderStyle = fw::TBorderStyle::bsSingle;
};

// Sets the stored values on the editor in the order a form loader sets them.
void ApplyFormValues(TRtCustomRichText& editor, const TRtFormValues& own);

}  // namespace richtext
