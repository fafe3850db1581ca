// SPDX-License-Identifier: MIT
// What busy work reports: a step or a lane named anew keeps its progress.
#include "ui/task_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlisk::ui {
namespace {

TEST(TaskControl, AStepNamedAnewKeepsItsProgress) {
    TaskControl control;
    std::vector<std::wstring> named;
    control.OnStep([&](const std::wstring& label) { named.push_back(label); });
    control.ReportStep(2, 4, L"2 / 4: 10.0.0.2");
    control.ReportProgress(500, 1000);
    control.RelabelStep(L"2 / 4: 10.0.0.2 \u2013 progress as sent");
    EXPECT_EQ(named, (std::vector<std::wstring>{L"2 / 4: 10.0.0.2",
                                                L"2 / 4: 10.0.0.2 \u2013 progress as sent"}));
    EXPECT_EQ(control.Permille(), 500);
    EXPECT_EQ(control.OverallPermille(), 375);
}

TEST(TaskControl, ALaneNamedAnewKeepsItsShareAndAnEndedOneStaysEnded) {
    TaskControl control;
    control.SetLaneTotal(3);
    control.BeginLane(0, L"1 / 3");
    control.BeginLane(1, L"2 / 3");
    control.ReportLaneProgress(1, 1000, 1000);
    control.RelabelLane(1, L"2 / 3 \u2013 Waiting");
    control.EndLane(0);
    control.RelabelLane(0, L"ended");  // too late: nothing shows it
    const std::vector<TaskLane> lanes = control.RunningLanes();
    ASSERT_EQ(lanes.size(), 1u);
    EXPECT_EQ(lanes[0].label, L"2 / 3 \u2013 Waiting");
    EXPECT_EQ(lanes[0].permille, 1000);
}

}  // namespace
}  // namespace vorlisk::ui
