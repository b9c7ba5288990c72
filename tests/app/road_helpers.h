#pragma once
// Helpers several roads share: replacing text in a fixture, the algebra class moved onto
// today's calendar, points on the look-out bar, an item of the driver editor, and a combo's
// item chosen or a field typed into by its text.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "controls/lookout_bar.h"
#include "controls/notebook.h"
#include "framework/core/random.h"
#include "framework/widgets/stdctrls.h"
#include "richtext/editor/component/rich_text.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace approad {

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size())) text.replace(p, from.size(), to);
    return text;
}

// A class file dated as the algebra class of tests/fixtures/gradebook, with its fall term and
// attendance moved to start nine days before today (the other term dates after it), every
// weekday a school day, so the attendance sheet has ten day columns whatever today is;
// storedDate(days) is today moved by days, as stored.
inline std::string ClassNearToday(std::string text, const std::function<std::string(int)>& storedDate) {
    text = Replaced(text, "09-01-2026", storedDate(-9));
    text = Replaced(text, "12-20-2026", storedDate(90));
    text = Replaced(text, "01-05-2027", storedDate(100));
    text = Replaced(text, "05-30-2027", storedDate(200));
    std::string days;
    for (int k = 0; k < 7; ++k) days += "ATTNDCD" + std::to_string(k) + "=1\r\n";
    return Replaced(text, "CN=2\r\n", days + "CN=2\r\n");
}
// The algebra class itself, so moved.
inline std::string AlgebraClassNearToday(const std::function<std::string(int)>& storedDate) {
    return ClassNearToday(testsupport::ReadFile(testsupport::FixturePath("gradebook/algebra.csf")), storedDate);
}

// A look-out bar knows where its folder buttons and items are from drawing them, and a bar not
// painted since it showed (the window system exposes it later on a busy machine) or since its
// folder changed has no places yet, or old ones: the bar draws itself first, as the screen
// shows it to the teacher.
inline void PaintAsShown(controls::TUiLookOutBar& bar) {
    bar.Invalidate();
    bar.PaintBuffer();
}

// A point of the look-out bar on the given item of the open folder.
inline bool PointOnItem(controls::TUiLookOutBar& bar, int item, int& x, int& y) {
    PaintAsShown(bar);
    const fw::TRect area = bar.ItemArea();
    x = (area.Left + area.Right) / 2;
    for (y = area.Top; y < area.Bottom; ++y)
        if (bar.ItemAt(x, y) == item) {
            // ItemAt takes client points; a click takes the window's, the border around them.
            x += bar.BorderWidth();
            y += bar.BorderWidth();
            return true;
        }
    return false;
}

// The teacher clicks the tab of a notebook's page. A notebook knows where its tabs are from
// drawing them, and a window not painted since it showed (the window system exposes it later
// on a busy machine) or since a page came or went would send the click to another place: the
// notebook draws itself first, as the screen shows it to the teacher, and the click goes to
// the middle of the tab wherever the notebook puts its tabs.
inline void ClickNotebookTab(testsupport::FormDriver& d, controls::TUiNotebook& nb, int page) {
    nb.Invalidate();
    nb.PaintBuffer();
    const fw::TRect r = nb.GetPage(page)->TabRect();
    d.ClickAt(nb, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// The characters of a rich-text editor's text that are bold, in text order.
inline std::string BoldLetters(richtext::TRtCustomRichText& editor) {
    std::string bold;
    for (richtext::TParagraph* p = editor.Engine().Paragraphs; p; p = p->Next)
        for (richtext::TLine* l = p->FirstLine; l; l = l->Next)
            for (int i = 0; i < l->Len; ++i)
                if (l->Attrs && l->Attrs[i].Style.Contains(richtext::afsBold)) bold += l->Chars[i];
    return bold;
}

// The teacher chooses the combo's item of the given text.
inline void ChooseText(testsupport::FormDriver& f, const std::string& combo, const std::string& text) {
    auto& box = f.Find<fw::TComboBox>(combo);
    const int at = box.Items().IndexOf(text);
    ASSERT_GE(at, 0) << combo << ": " << text;
    f.ChooseItem(combo, at);
}

// The teacher clicks into a field and types.
inline void TypeInto(testsupport::FormDriver& f, const std::string& field, const std::string& text) {
    f.Focus(field);
    f.TypeKeys(text);
}

// On the lesson planner, the teacher names the plan (its name field cleared first) and presses
// Add Event. The random seed keeps the tip about sharing from showing when the event editor's
// OK is pressed.
inline void NamePlanAndAddEvent(testsupport::FormDriver& p, const std::string& name) {
    p.Find<fw::TEdit>("LessonName").SetText("");
    TypeInto(p, "LessonName", name);
    fw::SetRandSeed(0);
    p.Click("AddEvent");
}

// The window's point of the look-out bar where ItemAt (or FolderAt, which take client
// points) gives index; false when none.
inline bool BarPoint(controls::TUiLookOutBar& bar, bool folder, int index, int& x, int& y) {
    PaintAsShown(bar);
    x = bar.ClientWidth() / 2;
    for (y = 0; y < bar.ClientHeight(); ++y)
        if ((folder ? bar.FolderAt(x, y) : bar.ItemAt(x, y)) == index) {
            x += bar.BorderWidth();
            y += bar.BorderWidth();
            return true;
        }
    return false;
}

// One item of the driver editor's categories, with the separator's line of the "Follow Field"
// list (none when separator is negative) and, with a separator, the value quoted or not.
inline void AddDriverItem(testsupport::FormDriver& d, int category, int line, int separator = -1, bool quoted = true) {
    d.ChooseItem("DataCategories", category);
    d.ChooseItem("DataLB", line);
    d.Click("AddDataType");
    if (separator < 0) return;
    if (quoted) {
        d.Click("EncloseChar");
        d.ChooseItem("EncloseCharLB", 0);
    }
    d.Click("FollowField");
    d.ChooseItem("FollowFieldLB", separator);
}

// The driver's name and the line of its file-type list, chosen as the teacher clicks it.
inline void NameDriver(testsupport::FormDriver& d, const std::string& name, int fileType) {
    d.Focus("NameOfDriver");
    d.TypeKeys(name);
    d.ChooseItem("FileLB", fileType);
    d.Click("FileLB");
}

}  // namespace approad
