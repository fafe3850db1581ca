// SPDX-License-Identifier: MIT
// The upgrade command against a scripted operator and simulated devices on loopback: the
// package comes only from Add File, one confirmation names the package and the devices, every
// selected row goes to its own device, Cancel leaves the rest out, and one closing message
// names every device with its outcome.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/platform/text_codec.h"
#include "core/upgrade/tests/package_file.h"
#include "tools/devsim/event_log.h"
#include "tools/devsim/tcp_service.h"
#include "ui/tests/scripted_window.h"
#include "ui/texts.h"
#include "ui/window_commands.h"

namespace vorlisk::ui {
namespace {

const std::wstring kStart = L"Start load upgrade file ";
const std::wstring kSuccess = L"The upgrade file upload successful, equipment upgrading ... ...";
const std::wstring kDeviceFailed = L"The upgrade file transfer failed \uFF01 ";
const std::wstring kNetworkFailed = L"Network anomaly,the upgrade file transfer failed \uFF01";

devsim::SimDevice LoopbackDevice(const std::string& fault = "") {
    devsim::SimDevice device;
    device.ip = "127.0.0.1";
    device.http_port = 0;
    device.upgrade_fault = fault;
    return device;
}

// The upgrade lines devsim logs while this lives, one per upload a device took in, naming the
// device's fault mode unless it behaves; `on_line` also sees each as it is logged.
class UpgradeLog {
  public:
    explicit UpgradeLog(std::function<void(const std::string&)> on_line = {})
        : on_line_(std::move(on_line)) {
        devsim::ListenToLog([this](const std::string& line) {
            if (line.rfind("upgrade ", 0) != 0)
                return;
            {
                const std::lock_guard lock(mutex_);
                lines_.push_back(line);
            }
            if (on_line_)
                on_line_(line);
        });
    }
    ~UpgradeLog() { devsim::ListenToLog({}); }
    UpgradeLog(const UpgradeLog&) = delete;
    UpgradeLog& operator=(const UpgradeLog&) = delete;

    std::vector<std::string> Lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

  private:
    std::function<void(const std::string&)> on_line_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A device that takes the package, one that finds it broken and one that never answers the
// command, each on its own port; the package is 5000 bytes.
class UpgradeCommandsTest : public ::testing::Test {
  protected:
    enum Device { kGood, kRejecting, kSilent };

    void SetUp() override {
        service_ = devsim::StartTcpService(registry_, "127.0.0.1");
        ASSERT_TRUE(service_);
        window_.package = FromUtf8(package_.Path());
    }

    uint32_t Port(Device device) {
        return registry_.With([&](auto& devices) { return devices[device].http_port; });
    }
    DeviceRef Row(Device device) { return {L"127.0.0.1", std::to_wstring(Port(device))}; }
    // "127.0.0.1:PORT  <text>".
    std::wstring Line(Device device, const std::wstring& text) {
        return L"127.0.0.1:" + std::to_wstring(Port(device)) + L"  " + text;
    }
    // The confirmation for the package and these devices, in list order.
    std::wstring Confirmation(const std::vector<Device>& devices) {
        std::wstring text = kStart + L"\n" + FromUtf8(package_.Path()) + L"\n\nDevices (" +
                            std::to_wstring(devices.size()) + L"):";
        for (Device device : devices) text += L"\n127.0.0.1:" + std::to_wstring(Port(device));
        return text;
    }

    devsim::DeviceRegistry registry_{
        {LoopbackDevice(), LoopbackDevice("reject"), LoopbackDevice("silent")}};
    std::unique_ptr<devsim::TcpService> service_;
    const vorlisk::testing::PackageFile package_{std::string(5000, 'f')};
    FakeWindow window_;
    ScriptedOperator operator_;
    Catalogue texts_;
    InterfaceSocketSet no_interfaces_{[] { return std::vector<uint32_t>{}; }};
    WindowCommands commands_{window_, operator_, window_, texts_, {no_interfaces_, {}, {}}};
};

TEST_F(UpgradeCommandsTest, EachSelectedRowGoesToItsOwnDeviceAndEveryOutcomeIsNamed) {
    commands_.ChoosePackage();
    EXPECT_EQ(window_.FieldText(IDC_PACKAGE_PATH), FromUtf8(package_.Path()));
    window_.SetFieldText(IDC_PACKAGE_PATH, L"/typed/by/hand.package");  // has no effect
    window_.selected = {Row(kRejecting), Row(kGood)};
    const UpgradeLog log;
    commands_.Upgrade();
    // One confirmation, one closing message: no box per device.
    EXPECT_EQ(operator_.asked, std::vector<std::wstring>{Confirmation({kRejecting, kGood})});
    EXPECT_EQ(operator_.told, std::vector<std::wstring>{Line(kRejecting, kDeviceFailed) + L"\n" +
                                                        Line(kGood, kSuccess)});
    EXPECT_EQ(operator_.busy_labels, std::vector<std::wstring>{L"1 / 2: 127.0.0.1"});
    EXPECT_EQ(operator_.status, L"Upgrade: 1 of 2 devices took the package");
    // Each device took the whole package that Add File chose, in list order.
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" size=5000 received=5000 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" fault=reject result=1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" size=5000 received=5000 "), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find(" fault="), std::string::npos) << lines[1];
}

TEST_F(UpgradeCommandsTest, CancelAtTheConfirmationUploadsNothing) {
    commands_.ChoosePackage();
    window_.selected = {Row(kRejecting), Row(kGood)};
    operator_.answers = {false};
    const UpgradeLog log;
    commands_.Upgrade();
    EXPECT_EQ(operator_.asked, std::vector<std::wstring>{Confirmation({kRejecting, kGood})});
    EXPECT_TRUE(operator_.busy_labels.empty());
    EXPECT_TRUE(operator_.told.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// The silent device, first in the list, has the command and never answers: its upload runs
// until the operator presses Cancel, and the good device after it is left out.
TEST_F(UpgradeCommandsTest, CancelEndsTheRunningUploadAndSkipsTheRest) {
    commands_.ChoosePackage();
    window_.selected = {Row(kSilent), Row(kGood)};
    const UpgradeLog log([this](const std::string& line) {
        if (line.find(" fault=silent") != std::string::npos)
            if (TaskControl* control = operator_.running.load())
                control->Cancel();
    });
    commands_.Upgrade();
    EXPECT_EQ(operator_.asked, std::vector<std::wstring>{Confirmation({kSilent, kGood})});
    EXPECT_EQ(operator_.told,
              std::vector<std::wstring>{Line(kSilent, L"cancelled during the upload") + L"\n" +
                                        Line(kGood, L"not started (cancelled)")});
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" fault=silent"), std::string::npos) << lines[0];
}

// What is told when there is no device to send to, or the row names none; nothing is sent.
TEST_F(UpgradeCommandsTest, WithoutADeviceToSendToTheNetworkFailureShows) {
    struct Case {
        const char* what;
        std::vector<DeviceRef> selected;
        std::vector<std::wstring> asked;
        std::wstring told;
    };
    const std::wstring no_port_confirmation =
        kStart + L"\n" + FromUtf8(package_.Path()) + L"\n\nDevices (1):\n127.0.0.1:0";
    const Case cases[] = {
        {"no selected row", {}, {}, kNetworkFailed},
        {"a row without a port number",
         {{L"127.0.0.1", L"none"}},
         {no_port_confirmation},
         L"127.0.0.1:0  " + kNetworkFailed},
    };
    commands_.ChoosePackage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        operator_.asked.clear();
        operator_.told.clear();
        window_.selected = c.selected;
        const UpgradeLog log;
        commands_.Upgrade();
        EXPECT_EQ(operator_.asked, c.asked);
        ASSERT_EQ(operator_.told.size(), 1u);
        EXPECT_EQ(operator_.told[0].rfind(c.told, 0), 0u) << operator_.told[0];
        EXPECT_TRUE(log.Lines().empty());
    }
}

// Without a package from Add File (none chosen yet, or its dialog cancelled after one was),
// Upgrade asks nothing, tells nothing and sends nothing.
TEST_F(UpgradeCommandsTest, UpgradeWithoutAPackageDoesNothing) {
    window_.selected = {Row(kGood)};
    const UpgradeLog log;
    commands_.Upgrade();
    commands_.ChoosePackage();
    window_.package.reset();  // Cancel at Add File: the field keeps its text
    commands_.ChoosePackage();
    EXPECT_EQ(window_.FieldText(IDC_PACKAGE_PATH), FromUtf8(package_.Path()));
    EXPECT_EQ(commands_.PackagePath(), "");
    commands_.Upgrade();
    EXPECT_TRUE(operator_.asked.empty());
    EXPECT_TRUE(operator_.told.empty());
    EXPECT_TRUE(operator_.busy_labels.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// A device text cannot add a line that looks like another device to the question.
TEST_F(UpgradeCommandsTest, ALineBreakInADeviceTextStaysOnItsLine) {
    commands_.ChoosePackage();
    window_.selected = {{L"10.0.0.1\n10.0.0.2", L"80"}};
    operator_.answers = {false};  // the question is the point: nothing goes out
    commands_.Upgrade();
    ASSERT_EQ(operator_.asked.size(), 1u);
    std::vector<std::wstring> lines;
    for (size_t start = 0, end = 0; end != std::wstring::npos; start = end + 1) {
        end = operator_.asked[0].find(L'\n', start);
        lines.push_back(operator_.asked[0].substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].rfind(L"10.0.0.1", 0), 0u) << lines[4];
    EXPECT_TRUE(lines[4].ends_with(L"10.0.0.2:80")) << lines[4];
}

// Several at once, each with its bar; a device that took the package no longer shows the
// version read before, one that refused it does.
TEST(WindowUpgrade, SeveralUploadsAtOnceEachWithItsOwnBar) {
    devsim::SimDevice refusing = LoopbackDevice();
    refusing.upgrade_code = 2;
    devsim::DeviceRegistry registry{{LoopbackDevice(), refusing, LoopbackDevice()}};
    const auto service = devsim::StartTcpService(registry, "127.0.0.1");
    ASSERT_TRUE(service);
    FakeWindow window;
    const std::wstring macs[] = {L"00:11:22:33:44:01", L"00:11:22:33:44:02", L"00:11:22:33:44:03"};
    registry.With([&](auto& devices) {
        for (size_t i = 0; i < devices.size(); ++i)
            window.selected.push_back(
                {L"127.0.0.1", std::to_wstring(devices[i].http_port), macs[i]});
    });
    const vorlisk::testing::PackageFile package(std::string(64 * 1024, 'p'));
    window.package = FromUtf8(package.Path());
    ScriptedOperator person;
    InterfaceSocketSet no_interfaces{[] { return std::vector<uint32_t>{}; }};
    const Catalogue texts;
    WindowCommands commands{window, person, window, texts, {no_interfaces, {}, {}}};
    commands.Settings().uploads_at_once = 2;
    commands.ChoosePackage();
    commands.Upgrade();
    EXPECT_EQ(person.last_options.lanes, 2u);
    EXPECT_EQ(person.busy_labels.front(), L"Firmware Upgrade");
    EXPECT_EQ(person.overall_permille, 1000);
    EXPECT_EQ(person.status, L"Upgrade: 2 of 3 devices took the package");
    EXPECT_EQ(window.firmware,
              (std::map<std::wstring, FirmwareCell>{{macs[0], {}}, {macs[2], {}}}));
}

}  // namespace
}  // namespace vorlisk::ui
