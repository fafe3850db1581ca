// SPDX-License-Identifier: MIT
#include "winapp/logic/dialog_scale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlisk::winapp {
namespace {

const TemplateRow& Row(ControlId id) {
    const auto& rows = TemplateRows();
    return *std::find_if(rows.begin(), rows.end(), [id](const TemplateRow& row) { return row.id == id; });
}

TEST(DialogScale, TemplateAtTheCommonDpis) {
    EXPECT_EQ(TemplateSize(96), (PixelSize{704, 613}));
    EXPECT_EQ(TemplateSize(144), (PixelSize{1055, 919}));
    EXPECT_EQ(TemplateSize(192), (PixelSize{1407, 1225}));
}

TEST(DialogScale, ControlRectanglesScaleWithTheDpi) {
    struct Case {
        ControlId id;
        int dpi;
        PixelRect pixels;
    };
    const Case cases[] = {
        {kIdSearch, 96, {23, 315, 75, 23}},
        {kIdSearch, 144, {34, 473, 113, 34}},
        {kIdDeviceList, 96, {8, 31, 686, 262}},
        {kIdDeviceList, 120, {9, 39, 857, 327}},
        {kIdClose, 144, {1022, 2, 29, 27}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitsToPixels(Row(c.id).units, c.dpi), c.pixels) << c.id << " at " << c.dpi;
}

TEST(DialogScale, LargerWindowGrowsTheListAndMovesWhatLiesBelow) {
    const PixelSize extra{100, 50};
    const PixelRect list = UnitsToPixels(Row(kIdDeviceList).units, 96);
    const PixelRect grown = PlaceControl(Row(kIdDeviceList), extra, 96);
    EXPECT_EQ(grown, (PixelRect{list.x, list.y, list.width + 100, list.height + 50}));
    const PixelRect search = UnitsToPixels(Row(kIdSearch).units, 96);
    EXPECT_EQ(PlaceControl(Row(kIdSearch), extra, 96),
              (PixelRect{search.x, search.y + 50, search.width, search.height}));
    const PixelRect close = UnitsToPixels(Row(kIdClose).units, 96);
    EXPECT_EQ(PlaceControl(Row(kIdClose), extra, 96),
              (PixelRect{close.x + 100, close.y, close.width, close.height}));
    const PixelRect title = UnitsToPixels(Row(kIdTitle).units, 96);
    EXPECT_EQ(PlaceControl(Row(kIdTitle), extra, 96), title);
    const PixelRect status = UnitsToPixels(Row(kIdStatus).units, 96);
    EXPECT_EQ(PlaceControl(Row(kIdStatus), extra, 96),
              (PixelRect{status.x, status.y + 50, status.width + 100, status.height}));
}

TEST(DialogScale, DpiChangeRescalesTheWindowAndKeepsTheTemplateAsItsMinimum) {
    struct Case {
        PixelSize before;
        int old_dpi;
        int new_dpi;
        PixelSize after;
    };
    const Case cases[] = {
        {{800, 700}, 96, 144, {1200, 1050}},
        {{1200, 1050}, 144, 96, {800, 700}},
        {TemplateSize(96), 96, 144, {1056, 920}},
        {TemplateSize(144), 144, 96, TemplateSize(96)},
        {TemplateSize(96), 96, 192, {1408, 1226}},
        {{700, 600}, 96, 96, TemplateSize(96)},  // never below the template
    };
    for (const Case& c : cases)
        EXPECT_EQ(RescaleClientSize(c.before, c.old_dpi, c.new_dpi), c.after)
            << c.before.width << "x" << c.before.height << " " << c.old_dpi << "->" << c.new_dpi;
}

TEST(DialogScale, LengthsAt96Scale) {
    EXPECT_EQ(ScaleFrom96(26, 96), 26);
    EXPECT_EQ(ScaleFrom96(26, 144), 39);
    EXPECT_EQ(ScaleFrom96(14, 120), 18);
}

}  // namespace
}  // namespace vorlisk::winapp
