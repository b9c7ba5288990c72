#pragma once
// The values the program's forms store for their formatting toolbars. Every toolbar shows the
// font name, size and text colour lists, no record icons, and keeps the library's layout and
// font settings; the icons differ: the editors of notes, questions, section directions and
// lesson fields show only Bold, Italic, Underline, Left and Center, the word processor more.
// Applying them here keeps those toolbars alike and leaves the toolbar's own defaults alone.
#include "richtext/editor/toolbar/rt_toolbar.h"

namespace richtext {

struct TRtToolBarFormValues {
    TwpTbIcons StatusIcons{TwpTbIcon::SelBold, TwpTbIcon::SelItalic, TwpTbIcon::SelUnder, TwpTbIcon::SelLeft,
                           TwpTbIcon::SelCenter};
    TwpTbIcons2 ActionIcons;
    TwpTbIcons4 EditIcons;
    TwpTbIcons5 TableIcons;
    TwpTbIcons6 OutlineIcons;
};

// Sets the stored lists, icon sets and settings on the toolbar.
void ApplyFormValues(TRtToolBar& bar, const TRtToolBarFormValues& own);

}  // namespace richtext
