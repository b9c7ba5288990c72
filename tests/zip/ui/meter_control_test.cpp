// The zip meter control: the blocks it paints for a position, both orientations, the frame,
// and a zipper driving it.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "framework/core/files.h"
#include "framework/graphics/colors.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"
#include "zip/ui/meter_control.h"

namespace meter_control_test {

using namespace zip;

namespace {

// The runs of the used colour along one row (horizontal) or column (vertical) of a snapshot.
int UsedRuns(const fw::TBitmap& shot, bool horizontal, int across, fw::TColor used) {
    const int length = horizontal ? shot.Width() : shot.Height();
    int runs = 0;
    bool inRun = false;
    for (int i = 0; i < length; ++i) {
        const bool hit = (horizontal ? shot.PixelColor(i, across) : shot.PixelColor(across, i)) == used;
        if (hit && !inRun) ++runs;
        inRun = hit;
    }
    return runs;
}

}  // namespace

TEST(MeterControl, PaintsATenthOfThePositionAsBlocks) {
    TArMeterControl meter(nullptr);
    EXPECT_EQ(meter.Width(), 150);
    EXPECT_EQ(meter.Height(), 16);
    const fw::TColor used = fw::ColorToRGB(meter.UsedColor());
    for (auto orientation : {TArMeterOrientation::moHorizontal, TArMeterOrientation::moVertical}) {
        meter.SetOrientation(orientation);
        const bool horizontal = orientation == TArMeterOrientation::moHorizontal;
        for (auto [percent, blocks] : {std::pair{0, 0}, {33, 3}, {66, 6}, {100, 0}, {55, 5}, {99, 9}}) {
            meter.SetPosition(percent);
            auto shot = testsupport::Snapshot(meter);
            ASSERT_TRUE(shot);
            EXPECT_EQ(UsedRuns(*shot, horizontal, horizontal ? shot->Height() / 2 : shot->Width() / 2, used), blocks)
                << percent << (horizontal ? " horizontal" : " vertical");
        }
    }
}

TEST(MeterControl, BlocksLieWhereTheGeometrySaysInsideTheFrame) {
    TArMeterControl meter(nullptr);
    meter.SetPosition(20);
    auto shot = testsupport::Snapshot(meter);
    ASSERT_TRUE(shot);
    // Block length (150 - 20) div 10 + 1 = 14: blocks 1..14 and 17..30, rows 1..14.
    const fw::TColor used = fw::ColorToRGB(meter.UsedColor()), unused = fw::ColorToRGB(meter.UnusedColor());
    for (auto [x, y, colour] : {std::tuple{1, 1, used}, {14, 14, used}, {15, 8, unused}, {17, 8, used},
                                {30, 8, used}, {31, 8, unused}, {100, 8, unused}})
        EXPECT_EQ(shot->PixelColor(x, y), colour) << x << "," << y;
    // The single border: shadow along the top and left, highlight along the bottom and right;
    // black without the 3-D look; none without a border.
    EXPECT_EQ(shot->PixelColor(0, 0), fw::ColorToRGB(fw::clBtnShadow));
    EXPECT_EQ(shot->PixelColor(149, 15), fw::ColorToRGB(fw::clBtnHighlight));
    meter.SetCtl3D(false);
    shot = testsupport::Snapshot(meter);
    EXPECT_EQ(shot->PixelColor(0, 0), fw::ColorToRGB(fw::clBlack));
    EXPECT_EQ(shot->PixelColor(149, 15), fw::ColorToRGB(fw::clBlack));
    meter.SetBorderStyle(fw::TBorderStyle::bsNone);
    shot = testsupport::Snapshot(meter);
    EXPECT_EQ(shot->PixelColor(0, 0), unused);
    EXPECT_EQ(shot->PixelColor(1, 1), used);
}

TEST(MeterControl, AZipperShowsItsProgressOnThePlacedMeter) {
    testsupport::TempProgramFolder dir;
    const std::string source = dir.File("notes.txt");
    testsupport::WriteFile(source, std::string(200000, 'x'));
    TArMeterControl itemMeter(nullptr);
    std::vector<std::pair<int, int>> seen;  // progress reported, blocks on screen
    TArZipper zipper;
    zipper.ItemProgressMeter = &itemMeter.Meter();
    zipper.OnArchiveItemProgress = [&](void*, TArArchiveItem*, int progress, bool&) {
        auto shot = testsupport::Snapshot(itemMeter);
        seen.emplace_back(progress, UsedRuns(*shot, true, 8, fw::ColorToRGB(itemMeter.UsedColor())));
    };
    zipper.SetFileName(dir.File("backup.zip"));
    zipper.SetAutoSave(true);
    zipper.AddFiles(source, 0);
    zipper.CloseArchive();
    ASSERT_FALSE(seen.empty());
    // Each progress report finds that report's blocks painted (a finished item empties the bar).
    bool someBlocks = false;
    for (auto [progress, blocks] : seen) {
        EXPECT_EQ(blocks, progress >= 100 ? 0 : progress / 10) << progress;
        someBlocks = someBlocks || blocks > 0;
    }
    EXPECT_TRUE(someBlocks);
}
}  // namespace meter_control_test
