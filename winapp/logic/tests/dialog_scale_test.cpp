// SPDX-License-Identifier: MIT
#include "winapp/logic/dialog_scale.h"

#include <gtest/gtest.h>

namespace vorlisk::winapp {
namespace {

// Checks template sizes, control places, window rescaling and single lengths at several DPIs. The
// sizes do not grow in strict proportion: 704 wide at 96 DPI would give 880 at 120, yet 938 is
// expected, since base units are whole pixels.
TEST(DialogScale, TemplateAtTheCommonDpis) {
    EXPECT_EQ(TemplateSize(96), (ui::Size{704, 613}));
    EXPECT_EQ(TemplateSize(120), (ui::Size{938, 754}));
    EXPECT_EQ(TemplateSize(144), (ui::Size{1055, 943}));
    EXPECT_EQ(TemplateSize(192), (ui::Size{1407, 1225}));
}

TEST(DialogScale, ControlsAtAHigherDpi) {
    struct Case {
        ui::DialogControlId id;
        int dpi;
        ui::Rect pixels;
    };
    // Places come from dialog units at each DPI, not from the pixels at 96: Search starts at 23
    // there, which would scale to 35 at 144, but 34 is expected.
    const Case cases[] = {
        {ui::IDC_SEARCH, 96, {23, 315, 75, 23}},
        {ui::IDC_SEARCH, 144, {34, 485, 113, 35}},
        {ui::IDC_DEVICE_LIST, 120, {10, 38, 914, 322}},
        {ui::IDC_CLOSE, 144, {1022, 3, 29, 28}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::PlaceControl(*ui::FindControl(c.id), {}, ui::BaseUnitsAt(c.dpi)), c.pixels)
            << c.id << " at " << c.dpi;
}

TEST(DialogScale, DpiChangeRescalesTheWindowAndKeepsTheTemplateAsItsMinimum) {
    struct Case {
        ui::Size before;
        int old_dpi;
        int new_dpi;
        ui::Size after;
    };
    // Going from 144 back to 96 DPI, the template's 1055 scales to 703 and is raised to 704, while
    // 943 gives 629 and stands. The last case keeps its DPI and is still raised to the minimum.
    const Case cases[] = {
        {{800, 700}, 96, 144, {1200, 1050}},
        {{1200, 1050}, 144, 96, {800, 700}},
        // The template's rows round to whole base units: the minimum wins where it is larger.
        {TemplateSize(96), 96, 144, {1056, 943}},
        {TemplateSize(144), 144, 96, {704, 629}},
        {TemplateSize(96), 96, 192, {1408, 1226}},
        {{700, 600}, 96, 96, TemplateSize(96)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RescaleClientSize(c.before, c.old_dpi, c.new_dpi), c.after)
            << c.before.width << "x" << c.before.height << " " << c.old_dpi << "->" << c.new_dpi;
}

TEST(DialogScale, LengthsAt96Scale) {
    EXPECT_EQ(ScaleFrom96(26, 96), 26);
    EXPECT_EQ(ScaleFrom96(26, 144), 39);
    // 17.5 rounds up.
    EXPECT_EQ(ScaleFrom96(14, 120), 18);
    // A column width saved at 144 DPI comes back the same there.
    for (int width : {50, 100, 150})
        EXPECT_EQ(ScaleFrom96(ScaleTo96(ScaleFrom96(width, 144), 144), 144),
                  ScaleFrom96(width, 144));
}

}  // namespace
}  // namespace vorlisk::winapp
