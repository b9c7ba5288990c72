#pragma once
// What a window's formatting toolbar shows, as rows a test compares with a table: its layout and
// font settings, the lists and
// the icons in reading order (row by row, left to right), the hint each of them shows, the
// toolbar's height, and the controls that do not lie whole inside the toolbar (a row the
// toolbar is too short to show). Header only: every test program that includes it links the
// rich-text editor already.
#include <algorithm>
#include <string>
#include <vector>

#include "richtext/editor/toolbar/rt_toolbar.h"

namespace testsupport {

inline std::vector<std::string> ToolbarRows(const richtext::TRtToolBar& bar) {
    struct Shown {
        fw::TControl* control;
        std::string name;
    };
    std::vector<Shown> lists, icons;
    const std::pair<richtext::TRtTBCombo*, const char*> named[] = {
        {bar.SelFontName(), "font name"},     {bar.SelFontSize(), "size"},
        {bar.SelFontColor(), "text colour"},  {bar.SelBackgroundColor(), "background colour"},
        {bar.SelStyle(), "paragraph style"},  {bar.SelParColor(), "paragraph colour"}};
    for (const auto& [list, name] : named)
        if (list) lists.push_back({list, name});
    for (int i = 0; i < bar.IconCount(); ++i)
        if (richtext::TRtSpeedButton* b = bar.Icon(i).Button) icons.push_back({b, bar.Icon(i).Name.substr(4)});
    auto readingOrder = [](const Shown& a, const Shown& b) {
        return a.control->Top() != b.control->Top() ? a.control->Top() < b.control->Top()
                                                    : a.control->Left() < b.control->Left();
    };
    std::sort(lists.begin(), lists.end(), readingOrder);
    std::sort(icons.begin(), icons.end(), readingOrder);

    std::string listRow = "lists:", iconRow = "icons:", hintRow = "hints:", cutRow = "cut off:";
    for (const std::vector<Shown>* group : {&lists, &icons})
        for (const Shown& s : *group) {
            (group == &lists ? listRow : iconRow) += " " + s.name;
            hintRow += " " + (s.control->ShowHint() ? s.control->Hint() : std::string("-"));
            const fw::TControl& c = *s.control;
            if (c.Left() < 0 || c.Top() < 0 || c.Left() + c.Width() > bar.Width() || c.Top() + c.Height() > bar.Height())
                cutRow += " " + s.name;
        }
    const std::string settings =
        std::string("settings:") + (bar.KeepGroupsTogether() ? " groups kept together" : "") +
        (bar.AutoEnabling ? " auto-enabling" : "") + " gap " + std::to_string(bar.WidthBetweenGroups()) +
        (bar.FontChoice() == richtext::TFontSelChoice::fsPrinterFonts ? " printer fonts" : " screen fonts") + " sizes " +
        std::to_string(bar.FontSizeFrom) + "-" + std::to_string(bar.FontSizeTo) + (bar.FlatButtons ? " flat" : "") +
        (bar.TrueTypeOnly() ? " TrueType only" : "");
    return {settings, listRow, iconRow, hintRow, "height: " + std::to_string(bar.Height()), cutRow};
}

// The layout and font settings of every toolbar of the program.
inline const char* const kToolbarSettings = "settings: groups kept together auto-enabling gap 4 printer fonts sizes 8-72";

// The toolbar over the editors of notes, questions, section directions and lesson fields: the
// font lists and the five character and alignment icons in one row of 25 pixels.
inline std::vector<std::string> SmallEditorToolbarRows() {
    return {kToolbarSettings,
            "lists: font name size text colour",
            "icons: BOLD ITALIC UNDER LEFT CENTER",
            "hints: FontSelection FontSizeSelection FontColorSelection Bold Italic Under Left Center",
            "height: 25",
            "cut off:"};
}

}  // namespace testsupport
