// SPDX-License-Identifier: MIT
// The profile's keys and rules over a store in memory: defaults, the placeholder server that
// counts as none, unknown encodings, auto refresh, sizes and column widths written and read
// back.
#include <gtest/gtest.h>

#include <map>

#include "ui/columns.h"
#include "ui/profile.h"

namespace vorlisk::ui {
namespace {

// Plants raw text under a key, or has a Store function write it, then checks what the matching
// Load function makes of it. The map is the only state the two sides share, and because it is
// public a test can also look at the stored text itself. A missing key reads as nullopt while a
// key with empty text reads as that text, so the two cases stay apart. Each test builds its own
// store, so nothing carries over from one test to the next.
class MemoryStore : public ProfileStore {
  public:
    std::map<std::string, std::wstring> values;
    std::optional<std::wstring> Read(const std::string& key) const override {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    // A second write to a key replaces the first, which lets a test turn a setting on and then off
    // in one store.
    void Write(const std::string& key, const std::wstring& value) override { values[key] = value; }
    bool Flush() override { return true; }
};

TEST(Profile, AnEmptyProfileGivesTheDefaults) {
    const StoredSettings stored = LoadSettings(MemoryStore());
    EXPECT_EQ(stored.web.user, L"admin");
    EXPECT_EQ(stored.web.password, L"admin");
    EXPECT_EQ(stored.web.default_p2p_server, L"");
    EXPECT_EQ(stored.language, L"");
    EXPECT_EQ(stored.web.firmware_connections, 8u);
    // With no size saved the answer is nullopt rather than a default size, so choosing one is left
    // to the caller.
    EXPECT_EQ(LoadWindowSize(MemoryStore()), std::nullopt);
}

TEST(Profile, FirmwareConnectionsAreKeptWithinTheirBounds) {
    // Too large a number is lowered to the upper bound, so 65 loads as 64. Zero, a negative number
    // and plain text fall back to the default of 8 instead, not to the nearest bound.
    const struct {
        const wchar_t* saved;
        size_t loaded;
    } cases[] = {{L"3", 3}, {L"64", 64}, {L"65", 64}, {L"0", 8}, {L"-2", 8}, {L"many", 8}};
    for (const auto& c : cases) {
        MemoryStore store;
        store.values["web/FirmwareConnections"] = c.saved;
        EXPECT_EQ(LoadSettings(store).web.firmware_connections, c.loaded) << c.saved;
    }
}

TEST(Profile, ThePlaceholderServerEarlierSavesWroteCountsAsNone) {
    MemoryStore store;
    store.values["web/DefaultP2pServer"] = L"p2p.example.net";
    EXPECT_EQ(LoadSettings(store).web.default_p2p_server, L"");
    // Overwrites the same key, so the two loads differ in nothing but the server name.
    store.values["web/DefaultP2pServer"] = L"p2p.site.test";
    EXPECT_EQ(LoadSettings(store).web.default_p2p_server, L"p2p.site.test");
}

TEST(Profile, AnUnknownEncodingIsReplacedAndNamed) {
    MemoryStore store;
    // The blanks around the name are dropped before it is reported, and the name is kept apart
    // from the encoding in use, which becomes auto.
    store.values["web/DeviceEncoding"] = L" NO-SUCH-CODE ";
    const StoredSettings stored = LoadSettings(store);
    EXPECT_EQ(stored.web.device_encoding, "auto");
    EXPECT_EQ(stored.unknown_encoding, L"NO-SUCH-CODE");
}

TEST(Profile, AnEmptyOrMissingEncodingIsAutomatic) {
    MemoryStore store;
    EXPECT_EQ(LoadSettings(store).web.device_encoding, "auto");
    // A lone blank counts as empty, so it gives auto without being reported as an unknown
    // encoding.
    store.values["web/DeviceEncoding"] = L" ";
    EXPECT_EQ(LoadSettings(store).web.device_encoding, "auto");
    EXPECT_EQ(LoadSettings(store).unknown_encoding, L"");
}

TEST(Profile, SettingsRoundTripWithoutThePassword) {
    MemoryStore store;
    StoredSettings settings;
    settings.web = {L"op", L"secret", L"p2p.site.test", "UTF-8"};
    settings.web.firmware_connections = 5;
    settings.language = L"zh_CN";
    settings.auto_refresh = true;
    StoreSettings(store, settings);
    for (const auto& [key, value] : store.values) EXPECT_NE(value, L"secret") << key;
    const StoredSettings stored = LoadSettings(store);
    EXPECT_EQ(stored.web.user, L"op");
    EXPECT_EQ(stored.web.password, L"admin");
    EXPECT_EQ(stored.web.default_p2p_server, L"p2p.site.test");
    EXPECT_EQ(stored.web.device_encoding, "UTF-8");
    EXPECT_EQ(stored.web.firmware_connections, 5u);
    EXPECT_EQ(stored.language, L"zh_CN");
    EXPECT_TRUE(stored.auto_refresh);
}

TEST(Profile, WindowSizeAndColumnWidthsRoundTrip) {
    MemoryStore store;
    StoreWindowLayout(store, {900, 700}, 1000, {50, 150, 100, 100, 80, 80, 150, 80, 90});
    EXPECT_EQ(LoadWindowSize(store), (Size{900, 700}));
    // The last argument lists the column counts the caller accepts. Nine saved widths load when it
    // holds 9 and give nullopt when it holds only 10.
    const int nine[] = {9};
    EXPECT_EQ(LoadColumnWidths(store, 1000, nine),
              (std::vector<int>{50, 150, 100, 100, 80, 80, 150, 80, 90}));
    const int ten[] = {10};
    EXPECT_EQ(LoadColumnWidths(store, 1000, ten), std::nullopt);  // another column set
    // Pins the start of the stored text, so a change of the saved form fails here even when
    // storing and loading still agree with each other.
    EXPECT_EQ(store.values["ListCtrls/1000"].substr(0, 8), L"JAAAAAAA");
}

// Widths a window saved before the Firmware column came are the first nine of the ten.
TEST(Profile, TheDeviceListTakesWidthsSavedWithNineOrTenColumns) {
    const std::vector<int> nine = {51, 151, 101, 101, 81, 81, 151, 81, 91};
    const std::vector<int> ten = {51, 151, 101, 101, 81, 81, 151, 81, 91, 121};
    for (const std::vector<int>& saved : {nine, ten}) {
        MemoryStore store;
        StoreWindowLayout(store, {900, 700}, 1000, saved);
        // The result is as long as what was saved: nine widths come back as nine, not filled up to
        // ten, so a caller must handle the shorter list.
        EXPECT_EQ(LoadColumnWidths(store, 1000, kSavedColumnCounts), saved) << saved.size();
    }
    // Eight is not among the accepted counts, so the whole set is refused instead of its widths
    // being used for the first eight columns.
    MemoryStore eight;
    StoreWindowLayout(eight, {900, 700}, 1000, {51, 151, 101, 101, 81, 81, 151, 81});
    EXPECT_EQ(LoadColumnWidths(eight, 1000, kSavedColumnCounts), std::nullopt);
}

// Each case pairs one usable number with one bad or empty one. The good half is dropped too: 600
// is not kept when the width is 0.
TEST(Profile, ASizeThatIsNotTwoPositiveNumbersIsIgnored) {
    for (const auto& [width, height] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"0", L"600"}, {L"-5", L"600"}, {L"wide", L"600"}, {L"800", L""}}) {
        MemoryStore store;
        store.values["Window/Width"] = width;
        store.values["Window/Height"] = height;
        EXPECT_EQ(LoadWindowSize(store), std::nullopt) << width << " " << height;
    }
}

TEST(Profile, AutoRefreshIsOffUnlessSavedOn) {
    MemoryStore store;
    EXPECT_FALSE(LoadAutoRefresh(store));
    StoreAutoRefresh(store, true);
    EXPECT_EQ(store.values["ui/AutoRefresh"], L"1");
    EXPECT_TRUE(LoadAutoRefresh(store));
    StoreAutoRefresh(store, false);
    EXPECT_FALSE(LoadAutoRefresh(store));
    store.values["ui/AutoRefresh"] = L"yes";  // not written by any window
    EXPECT_FALSE(LoadAutoRefresh(store));
}

TEST(Profile, ExportsOpenInTheDocumentsFolderThenWhereTheLastOneWent) {
    MemoryStore store;
    // The folder passed in is only a fallback. Once an export folder is remembered, the same
    // argument no longer decides the result.
    EXPECT_EQ(ExportFolder(store, L"/home/op/Documents"), L"/home/op/Documents");
    RememberExportFolder(store, L"/media/usb/site7");
    EXPECT_EQ(ExportFolder(store, L"/home/op/Documents"), L"/media/usb/site7");
}

}  // namespace
}  // namespace vorlisk::ui
