// Time texts, the two orderings of lessons and the texts posted with a gradebook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lessons/planner_data.h"
#include "support/temp_folder.h"

namespace planner_texts_test {

using lessons::EventData;
using lessons::TPlannerData;

namespace {

EventData Lesson(int month, int day, int year, const std::string& title) {
    EventData e;
    e.month = month;
    e.day = day;
    e.year = year;
    e.date = (month < 10 ? "0" : "") + std::to_string(month) + "-" + (day < 10 ? "0" : "") + std::to_string(day) + "-" +
             std::to_string(year);
    e.description = title;
    return e;
}

EventData Timed(EventData e, int hour, int minute) {
    e.hasTime = true;
    e.hour = hour;
    e.minute = minute;
    return e;
}

std::vector<std::string> Titles(const TPlannerData& p) {
    std::vector<std::string> out;
    for (const auto& e : p.Events) out.push_back(e.description);
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_NE(text[i], '\n') << "a posted line ends in a lone CR";
        if (text[i] == '\r') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    EXPECT_EQ(start, text.size()) << "the last line is ended by a CR";
    return out;
}

}  // namespace

TEST(TimeTexts, TwelveHourClockWithDurations) {
    struct Row {
        bool hasTime;
        int hour, minute;
        bool hasDuration;
        int duration;
        std::string text;
        int linesAdded;
    };
    const Row rows[] = {
        {true, 0, 5, false, 0, "12:05 am", 0},
        {true, 12, 5, false, 0, "12:05 pm", 0},
        {true, 23, 5, false, 0, "11:05 pm", 0},
        {true, 11, 59, false, 0, "11:59 am", 0},
        {true, 1, 0, false, 0, "1:00 am", 0},
        {true, 23, 30, true, 60, "11:30 pm to 12:30 am", 0},
        {true, 9, 15, true, 45, "9:15 am to 10:00 am", 0},
        {true, 11, 30, true, 30, "11:30 am to 12:00 pm", 0},
        {true, 22, 0, true, 800, "10:00 pm to 11:20 am", 0},
        {true, 9, 0, true, 0, "9:00 am to 9:00 am", 0},
        {true, 12, 0, true, 60, "12:00 pm to 1:00 pm", 0},
        {true, 1, 7, true, 1439, "1:07 am to 1:06 am", 0},
        {false, 0, 0, true, 45, "Duration: 45 mins", 2},
        {false, 7, 30, false, 0, "", 0},
    };
    testsupport::TempProgramFolder home;
    for (const Row& r : rows) {
        lessons::TPlannerData p;
        EventData e = Lesson(3, 1, 2027, "x");
        e.hasTime = r.hasTime;
        e.hour = r.hour;
        e.minute = r.minute;
        e.hasDuration = r.hasDuration;
        e.duration = r.duration;
        p.Events.push_back(e);
        int lines = 5;
        EXPECT_EQ(p.EventTimeText(1, lines), r.text) << r.hour << ":" << r.minute << " for " << r.duration;
        EXPECT_EQ(lines, 5 + r.linesAdded) << r.text;
    }
    EXPECT_EQ(TPlannerData::EndTimeText(23, 30, 60), "12:30 am");
    EXPECT_EQ(TPlannerData::EndTimeText(0, 10, -20), "11:50 pm");
}

TEST(LessonOrder, SortByDateIsStable) {
    testsupport::TempProgramFolder home;
    TPlannerData p;
    p.Events = {Lesson(3, 2, 2027, "a"), Lesson(1, 9, 2027, "b"), Lesson(3, 2, 2027, "c"), Lesson(12, 1, 2026, "d"),
                Lesson(1, 9, 2027, "e")};
    p.SortEventsByDate();
    EXPECT_EQ(Titles(p), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
}

// Lessons of one date are ordered by time only where they stand next to each other; lessons
// without a time come first and equal times keep their order.
TEST(LessonOrder, EachSameDateRunIsOrderedOnItsOwn) {
    testsupport::TempProgramFolder home;
    TPlannerData p;
    const EventData mar3 = Lesson(3, 3, 2027, "");
    auto named = [](EventData e, const std::string& t) {
        e.description = t;
        return e;
    };
    p.Events = {named(Timed(mar3, 10, 0), "ten"),   named(mar3, "untimed"),
                named(Timed(mar3, 9, 30), "half9"), named(Timed(mar3, 9, 30), "half9b"),
                named(Timed(mar3, 9, 5), "five9"),  named(Timed(Lesson(3, 4, 2027, ""), 8, 0), "other day"),
                named(Timed(mar3, 7, 0), "seven, after the other day")};
    p.SortDayEventsByTime();
    EXPECT_EQ(Titles(p), (std::vector<std::string>{"untimed", "five9", "half9", "half9b", "ten", "other day",
                                                   "seven, after the other day"}));
}

TEST(PostedTexts, PlannerAsTextHasOneMonthBlockPerMonthInDateOrder) {
    testsupport::TempProgramFolder home;
    TPlannerData p;
    p.PlannerName = "Algebra=A&B";
    p.ClassNameText = "Period 2";
    EventData march = Timed(Lesson(3, 15, 2027, "Fractions\r\nday 1"), 23, 30);
    march.hasDuration = true;
    march.duration = 60;
    march.fieldTexts = {"Plain\r\ntext"};
    p.Events = {march, Lesson(1, 20, 2027, "Review"), Lesson(3, 2, 2027, "Decimals"), Lesson(1, 5, 2027, "Start")};
    p.Forms.resize(1);
    p.Forms[0].captions = {"Overview:"};

    const std::vector<std::string> lines = Lines(p.PlannerAsText());
    std::vector<std::string> blocks;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "M") blocks.push_back(lines[i + 1] + "/" + lines[i + 2] + " " + lines[i + 3] + " " + lines[i + 4]);
    // January 2027 has 31 days and starts on a Friday (column 6); March starts on a Monday.
    EXPECT_EQ(blocks, (std::vector<std::string>{"1/2027 31 6", "3/2027 31 2"}));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "-------------");
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[2], "Algebra\x05" "A\x04" "B");
    EXPECT_EQ(lines[3], "Period 2");
    EXPECT_EQ(Titles(p), (std::vector<std::string>{"Start", "Review", "Decimals", "Fractions\r\nday 1"}));

    // The forms, then every lesson as 13 values and its field texts.
    const std::vector<std::string> tail(lines.end() - 3 - 4 * 13 - 1, lines.end());
    const std::vector<std::string> wantMarch15 = {"3",  "15", "2027",     "Fractions<BR>day 1", "T", "23", "30", "T", "60",
                                                  "0", "11:30 pm", "12:30 am", "1",                  "Plain<BR>text"};
    EXPECT_EQ(std::vector<std::string>(tail.end() - 14, tail.end()), wantMarch15);
    auto ff = std::find(lines.begin(), lines.end(), "FF");
    ASSERT_NE(ff, lines.end());
    EXPECT_EQ(std::vector<std::string>(ff, ff + 6), (std::vector<std::string>{"FF", "1", "Default Lesson Form", "1", "Overview:", "4"}));
}

// Every value of the planner text has its "=" and "&" masked, the forms' names and captions and
// the lessons' titles too; a lesson without a time has empty time lines.
TEST(PostedTexts, EveryValueIsMaskedAndUntimedLessonsHaveEmptyTimeLines) {
    testsupport::TempProgramFolder home;
    TPlannerData p;
    p.PlannerName = "P";
    p.Forms = {{"F=1", {"Cap&x"}}};
    EventData untimed = Lesson(1, 5, 2027, "a=b&c");
    untimed.fieldTexts = {"x"};
    EventData timed = Timed(Lesson(1, 6, 2027, "timed"), 10, 0);
    timed.fieldTexts = {"y"};
    p.Events = {untimed, timed};
    const std::vector<std::string> lines = Lines(p.PlannerAsText());
    auto ff = std::find(lines.begin(), lines.end(), "FF");
    ASSERT_NE(ff, lines.end());
    EXPECT_EQ(std::vector<std::string>(ff, ff + 5), (std::vector<std::string>{"FF", "1", "F\x05" "1", "1", "Cap\x04x"}));
    const std::vector<std::string> lessons(ff + 6, lines.end());
    ASSERT_EQ(lessons.size(), 2u * 14u);
    EXPECT_EQ(std::vector<std::string>(lessons.begin(), lessons.begin() + 13),
              (std::vector<std::string>{"1", "5", "2027", "a\x05" "b\x04" "c", "F", "0", "0", "F", "0", "0", "", "", "1"}));
    EXPECT_EQ(std::vector<std::string>(lessons.begin() + 14, lessons.begin() + 27),
              (std::vector<std::string>{"1", "6", "2027", "timed", "T", "10", "0", "F", "0", "0", "10:00 am", "", "1"}));
}

TEST(PostedTexts, SharedLessonsGivePairsOnlyWhenTextsMatchTheForm) {
    testsupport::TempProgramFolder home;
    TPlannerData p;
    p.Forms = {{"Default Lesson Form", {"One:", "Two:"}}, {"Short", {"Only:"}}};
    EXPECT_EQ(p.SharedLessonsAsText(), "");
    EventData full = Lesson(2, 1, 2027, "Full");
    full.shared = true;
    full.fieldTexts = {"a\r\nb", "c"};
    EventData missing = Lesson(2, 2, 2027, "Missing a text");
    missing.shared = true;
    missing.fieldTexts = {"a"};
    EventData badForm = Lesson(2, 3, 2027, "Bad form");
    badForm.shared = true;
    badForm.formIndex = 7;
    EventData notShared = Lesson(2, 4, 2027, "Private");
    p.Events = {full, notShared, missing, badForm};
    p.Events[0].formIndex = 0;
    EXPECT_EQ(Lines(p.SharedLessonsAsText()),
              (std::vector<std::string>{"-------------", "1", "3", "---", "Full", "2", "One:", "a<BR>b", "Two:", "c", "---",
                                        "Missing a text", "0", "---", "Bad form", "0"}));
}
}  // namespace planner_texts_test
