#include "core/webapi/device_target.h"

#include <gtest/gtest.h>

namespace vorlisk {
namespace {

TEST(ReadPortText, ReadsLikeAtoi) {
    struct Case {
        const wchar_t* text;
        int32_t port;
    };
    const Case cases[] = {
        {L"8080", 8080},
        {L"  81", 81},
        {L"+90", 90},
        {L"-5", -5},
        {L"80abc", 80},
        {L"", 0},
        {L"http", 0},
        {L" - 5", 0},
        {L"99999999999", 2147483647},
        {L"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPortText(c.text), c.port) << c.text;
}

TEST(TargetFromRow, NarrowsTheAddressText) {
    DeviceTarget target = TargetFromRow(L"192.168.1.10", L"8080");
    EXPECT_EQ(target.host, "192.168.1.10");
    EXPECT_EQ(target.port, 8080);
    EXPECT_EQ(TargetFromRow(L"192.168.1.\u00e9", L"80").host, "");
}

}  // namespace
}  // namespace vorlisk
