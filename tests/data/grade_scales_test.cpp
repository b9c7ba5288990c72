#include "data/grade_scales.h"

#include <gtest/gtest.h>

#include "data/ini_store.h"
#include "framework/core/clock.h"

namespace grade_scales_test {

using namespace data;

namespace {

ScaleSetType BuiltIns() {
    ScaleSetType set;
    SetBuiltInGradeScales(set);
    AddGpaGradeScale(set);
    SortGradeDescriptions(set);
    return set;
}

}  // namespace

TEST(GradeScales, StoreWithoutScalesGivesTheBuiltIns) {
    TMemIniFile ini("");
    ScaleSetType set;
    LoadGradeScales(set, ini);
    ASSERT_EQ(GradeScaleCount(set), 2);
    EXPECT_EQ(set.ScaleNames, (std::vector<std::string>{"Default GradeScale", "Pass/Fail GradeScale"}));
    EXPECT_EQ(set.ScaleOwners, (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(set.Scales[0].Steps.size(), 6u);
    EXPECT_EQ(set.Scales[0].Steps[5].SpecialKind, kSpecialExempt);
    EXPECT_EQ(set.Scales[0].Steps[0].DisplayFont.Name, "MS Sans Serif");
    EXPECT_EQ(FirstGradeScaleName(set), "Default GradeScale");
    ini.LoadFromText("[GSH]\r\nNGS=0\r\n");
    LoadGradeScales(set, ini);
    EXPECT_EQ(GradeScaleCount(set), 2);
}

TEST(GradeScales, GradeForScore) {
    const ScaleSetType set = BuiltIns();
    struct {
        int scale;
        double score, max;
        const char* grade;
    } cases[] = {
        {1, 45, 50, "A"},      {1, 89.99, 100, "B"}, {1, 75, 0, "C"},      {1, -1, 100, ""},
        {1, 30, 100, "F"},     {1, 100, 100, "A"},   {2, 60, 100, "Pass"}, {2, 59.9, 100, "Fail"},
        {3, 85, 100, "2.50"},  {3, 95, 100, "3.50"}, {3, 59, 100, "0.01"}, {3, 90, 100, "3.00"},
        {3, 120, 100, "4.00"}, {3, 0, 100, "0.00"},  {3, -5, 100, "0.00"}, {0, 50, 100, "N/A"},
        {4, 50, 100, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GradeForScore(set, c.scale, c.score, c.max), c.grade) << c.scale << " " << c.score << "/" << c.max;

    // A score exactly on a step earns it, also where score / maximum x 100 would come out a hair
    // below the step in binary (57 / 100 x 100 = 56.999...).
    ScaleSetType steps;
    AddGradeScale(steps, "Steps");
    for (const auto& [symbol, min] : {std::pair{"D", 58.0}, {"E", 57.0}, {"G", 29.0}, {"F", 0.0}})
        AddGradeDescription(steps, 1, symbol, min, 0, 0, "", min, 0);
    struct {
        double score, max;
        const char* grade;
    } onSteps[] = {{58, 100, "D"}, {29, 50, "D"}, {57, 100, "E"}, {29, 100, "G"}, {28.99, 100, "F"}, {56.99, 100, "G"}};
    for (const auto& c : onSteps) EXPECT_EQ(GradeForScore(steps, 1, c.score, c.max), c.grade) << c.score << "/" << c.max;
}

TEST(GradeScales, FindingScalesAndPrivateCurves) {
    ScaleSetType& set = GlobalScales;
    set = BuiltIns();
    CopyGradeScale(set, "~Curve:Quiz 1", 2, 7);
    set.ScaleOwners[0] = 99;  // an owner on a shared name does not hide it
    EXPECT_EQ(FindGradeScale(set, "~Curve:Quiz 1", 12), -1);
    EXPECT_EQ(FindGradeScale(set, "~Curve:Quiz 1", 7), 4);
    EXPECT_EQ(FindGradeScale(set, "Default GradeScale", 12), 1);
    EXPECT_EQ(FindGradeScale(set, "default gradescale", 12), -1);
    EXPECT_EQ(FindClassGradeScale(12, "nothing"), 1);
    EXPECT_TRUE(GradeScaleExists("~Curve:Quiz 1", 7));
    EXPECT_TRUE(GradeScaleExists("~Curve:Quiz 1", -1));
    EXPECT_FALSE(GradeScaleExists("~Curve:Quiz 1", 12));
    EXPECT_FALSE(GradeScaleExists("Default GradeScale", 12));  // owned by class 99
    // The copy has the GPA steps but does not interpolate.
    EXPECT_FALSE(set.Scales[3].GPAScale);
    EXPECT_EQ(set.Scales[3].Steps.size(), 6u);
    EXPECT_EQ(GradeForScore(set, 4, 85, 100), "2.0");
    set = ScaleSetType{};
}

TEST(GradeScales, EditingStampsAndSorts) {
    fw::TFakeClock clock(38060.5);  // 2004-03-14 12:00:00
    fw::SetClock(&clock);
    ScaleSetType set;
    AddGradeScale(set, "Mine");
    const int32_t stamp = (24 << 25) | (3 << 21) | (14 << 16) | (12 << 11);
    EXPECT_EQ(set.Scales[0].ChangeStamp, stamp);
    AddGradeDescription(set, 1, "low", 10, 1.5, 0, "", 20, 0xFF);
    AddGradeDescription(set, 1, "high", 90, 0, 0, "", 95, 0);
    AddGradeDescription(set, 1, "tie", 10, 0, 0, "", 15, 0);
    SortGradeDescriptions(set);
    EXPECT_EQ(set.Scales[0].Steps[0].Symbol, "high");
    EXPECT_EQ(set.Scales[0].Steps[1].Symbol, "low");  // equal minimums keep their order
    EXPECT_EQ(set.Scales[0].Steps[2].Symbol, "tie");
    EXPECT_EQ(set.Scales[0].Steps[1].DisplayFont.Color, 0xFF);
    DeleteGradeDescription(set, 1, 1);
    EXPECT_EQ(set.Scales[0].Steps[0].Symbol, "low");
    ComputeGradePointsForMax(set, 50);
    EXPECT_DOUBLE_EQ(set.Scales[0].Steps[0].PointsForMax, 10);
    clock.Current = 10.0;  // 1900: outside the DOS range
    AddGradeScale(set, "Old");
    EXPECT_EQ(set.Scales[1].ChangeStamp, 0);
    fw::SetClock(nullptr);
}

TEST(GradeScales, SaveAndLoadRoundTrip) {
    ScaleSetType set = BuiltIns();
    set.Scales[1].Steps[0].Symbol = "pass";
    NormalizeGradeSymbols(set);
    set.Scales[0].Steps[0].MultiplierText = "1.5";
    set.Scales[0].Steps[0].GC = 0.25;
    TMemIniFile ini("");
    SaveGradeScales(set, ini);
    EXPECT_EQ(ini.ReadString("GSH", "NGS", ""), "3");
    EXPECT_EQ(ini.ReadString("GSH2", "NS1GD", ""), "PASS");
    EXPECT_EQ(ini.ReadString("GSH3", "GPA4S", ""), "1");
    EXPECT_EQ(ini.ReadString("GSH1", "NS6SPS", ""), "2");
    ScaleSetType back;
    LoadGradeScales(back, ini);
    ASSERT_EQ(GradeScaleCount(back), 3);
    EXPECT_EQ(back.ScaleNames, set.ScaleNames);
    EXPECT_TRUE(back.Scales[2].GPAScale);
    EXPECT_EQ(back.Scales[0].ChangeStamp, set.Scales[0].ChangeStamp);
    EXPECT_EQ(back.Scales[0].Steps[0].MultiplierText, "1.5");
    EXPECT_DOUBLE_EQ(back.Scales[0].Steps[0].GC, 0.25);
    EXPECT_EQ(GradeForScore(back, 3, 85, 100), "2.50");

    // A deleted scale's section and a shortened scale's steps do not stay behind: the reader
    // takes every scale and step present, so anything beyond the counts would come back.
    DeleteGradeScale(set, 2);
    set.Scales[0].Steps.resize(2);
    SaveGradeScales(set, ini);
    EXPECT_EQ(ini.ReadString("GSH3", "NAM", "gone"), "gone");
    EXPECT_EQ(ini.ReadString("GSH1", "NS3GD", "gone"), "gone");
    EXPECT_EQ(ini.ReadString("GSH2", "NS1GD", ""), "4.0");
    LoadGradeScales(back, ini);
    EXPECT_EQ(back.ScaleNames, (std::vector<std::string>{"Default GradeScale", "GPA GradeScale"}));
    EXPECT_EQ(back.Scales[0].Steps.size(), 2u);
}

TEST(GradeScales, DamagedSectionsLoadWhatTheyCan) {
    TMemIniFile ini("");
    ini.LoadFromText(
        "[GSH]\r\nNGS=2000000000\r\n[GSH1]\r\nNAM=S\r\nNS=999999999\r\nNS1GD=A\r\nNS1GM=abc\r\nNS1GTA=95\r\n");
    ScaleSetType set;
    LoadGradeScales(set, ini);
    // Only what the file holds lines for: one scale of one step, not the counts it states.
    ASSERT_EQ(GradeScaleCount(set), 1);
    EXPECT_EQ(set.ScaleNames[0], "S");
    ASSERT_EQ(set.Scales[0].Steps.size(), 1u);
    EXPECT_EQ(set.Scales[0].Steps[0].Symbol, "A");
    EXPECT_DOUBLE_EQ(set.Scales[0].Steps[0].MinPercent, 0);
    EXPECT_DOUBLE_EQ(set.Scales[0].Steps[0].CreditPercent, 95);
}

TEST(GradeScales, StatedCountsReadOnlyTheStepsTheFileHolds) {
    struct {
        const char* name;
        const char* text;
        std::vector<size_t> steps;  // per scale
    } cases[] = {
        {"a thousand steps stated, no lines", "[GSH]\r\nNGS=1\r\n[GSH1]\r\nNAM=X\r\nNS=1000\r\n", {0}},
        {"the last step held decides", "[GSH]\r\nNGS=1\r\n[GSH1]\r\nNAM=X\r\nNS=1000\r\nNS1GD=A\r\nns3gm=50\r\n", {3}},
        {"fewer stated than held", "[GSH]\r\nNGS=1\r\n[GSH1]\r\nNAM=X\r\nNS=1\r\nNS1GD=A\r\nNS2GD=B\r\n", {1}},
        // Scales are the sections present: none is made up for a number the file skips.
        {"scales without sections", "[GSH]\r\nNGS=1000\r\n[GSH2]\r\nNAM=Y\r\nNS=1\r\nNS1GD=A\r\n", {1}},
        // A step count that cannot be read (a NUL spoiled its line) takes every step present.
        {"step count spoiled", "[GSH]\r\nNGS=1\r\n[GSH1]\r\nNAM=X\r\nNS=\r\nNS1GD=A\r\nNS2GD=B\r\n", {2}},
        {"scale count spoiled", "[GSH]\r\nNGS=\r\n[GSH1]\r\nNAM=X\r\nNS=1\r\nNS1GD=A\r\n[GSH2]\r\nNAM=Y\r\n", {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemIniFile ini("");
        ini.LoadFromText(c.text);
        ScaleSetType set;
        LoadGradeScales(set, ini);
        ASSERT_EQ(set.Scales.size(), c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(set.Scales[i].Steps.size(), c.steps[i]) << i;
    }
}

TEST(GradeScales, TextForm) {
    ScaleSetType set;
    AddGradeScale(set, "Two ");
    AddGradeDescription(set, 1, "P", 60, 0, 0, "", 80, 0);
    std::string text;
    ClassLineWriter writer;
    GradeScalesToText(set, text, writer);
    EXPECT_EQ(text,
              "[GSH]\rNGS=1\r[GSH1]\rNAM=Two\rCUSTS=-1\rNS=1\rNS1GD=P\rNS1GM=60\rNS1GC=0\rNS1SPS=0\rNS1MUL=\r"
              "NS1GTA=80\rNS1GCL=0\r");
}
}  // namespace grade_scales_test
