// SPDX-License-Identifier: MIT
#include "ui/texts.h"

#include <array>
#include <string>

#include "core/platform/text_codec.h"

namespace vorlisk::ui {
namespace {

constexpr std::array<TextSource, static_cast<size_t>(TextId::kCount)> kTexts = {{
    VK_TEXT("CaptionTable", "Camrova"),
    VK_TEXT("CaptionTable", "Index"),
    VK_TEXT("CaptionTable", "Model"),
    VK_TEXT("CaptionTable", "Device Name"),
    VK_TEXT("CaptionTable", "IP address"),
    VK_TEXT("CaptionTable", "HTTP Port"),
    VK_TEXT("CaptionTable", "RTSP Port"),
    VK_TEXT("CaptionTable", "MAC"),
    VK_TEXT("CaptionTable", "This IP address is available!"),
    VK_TEXT("CaptionTable", "Warnning!! This IP address is  existed!"),
    VK_TEXT("CaptionTable",
            "IP address and gate way are not in the same network segment! are you sure modify?"),
    VK_TEXT("CaptionTable", "Invalid IP address"),
    VK_TEXT("CaptionTable", "Channels"),
    VK_TEXT("CaptionTable", "FLAG"),
    VK_TEXT("CaptionTable", "Search"),
    VK_TEXT("CaptionTable", "Old IP"),
    VK_TEXT("CaptionTable", "New IP"),
    VK_TEXT("CaptionTable", "Subnet Mask"),
    VK_TEXT("CaptionTable", "GateWay"),
    VK_TEXT("CaptionTable", "Ping"),
    VK_TEXT("CaptionTable", "Modify IP"),
    VK_TEXT("CaptionTable", "Start load upgrade file "),
    VK_TEXT("CaptionTable", "The upgrade file upload successful, equipment upgrading ... ..."),
    VK_TEXT("CaptionTable", "Network anomaly,the upgrade file transfer failed \uFF01"),
    VK_TEXT("CaptionTable", "The upgrade file transfer failed \uFF01 "),
    VK_TEXT("CaptionTable", "Firmware Upgrade"),
    VK_TEXT("CaptionTable", "Add File"),
    VK_TEXT("CaptionTable", "Upgrade"),
    VK_TEXT("CaptionTable", "Firmware Version"),
    VK_TEXT("CaptionTable", "Setup"),
    VK_TEXT("CaptionTable", "P2P Setup"),
    VK_TEXT("CaptionTable", "User ID"),
    VK_TEXT("CaptionTable", "Password"),
    VK_TEXT("CaptionTable", "Server URL"),
    VK_TEXT("CaptionTable", "Get"),
    VK_TEXT("CaptionTable", "P2P save ok"),
    VK_TEXT("CaptionTable", "P2P save fail"),
    VK_TEXT("CVorliskDlg", "Settings...\tCtrl+,"),
    VK_TEXT("CVorliskDlg", "Searching\u2026"),
    VK_TEXT("CVorliskDlg", "1 device listed"),
    VK_TEXT("CVorliskDlg", "%1 devices listed"),
    VK_TEXT("CVorliskDlg", ", %1 shown"),
    VK_TEXT("CVorliskDlg", "; 1 IP conflict"),
    VK_TEXT("CVorliskDlg", "; %1 IP conflicts"),
    VK_TEXT("CVorliskDlg", "; %1%2 left out, the list is full"),
    VK_TEXT("CVorliskDlg",
            "The list holds at most %1 devices; further devices of this search are left out."),
    VK_TEXT("CVorliskDlg", "Sending the new IP settings..."),
    VK_TEXT("CVorliskDlg", "IP change sent to %1"),
    VK_TEXT("CVorliskDlg", "IP change not sent: this machine has no IPv4 interface to send from"),
    VK_TEXT("CVorliskDlg", "Export the device list"),
    VK_TEXT("CVorliskDlg", "1 row copied"),
    VK_TEXT("CVorliskDlg", "%1 rows copied"),
    VK_TEXT("CVorliskDlg", "The list was not saved: %1"),
    VK_TEXT("CVorliskDlg", "The list could not be saved to %1: %2"),
    VK_TEXT("CVorliskDlg", "%1 devices saved to %2"),
    VK_TEXT("CVorliskDlg", "Not pinged: \"%1\" is not an IPv4 address"),
    VK_TEXT("CVorliskDlg", "Copy\tCtrl+C"),
    VK_TEXT("CVorliskDlg", "Copy IP address"),
    VK_TEXT("CVorliskDlg", "Copy MAC"),
    VK_TEXT("CVorliskDlg", "Open web page"),
    VK_TEXT("CVorliskDlg", "Firmware version"),
    VK_TEXT("CVorliskDlg", "Ping this address"),
    VK_TEXT("CVorliskDlg", "Export\u2026\tCtrl+S"),
    VK_TEXT("CVorliskDlg", "Checking whether %1 is free\u2026"),
    VK_TEXT("CVorliskDlg", "Ping %1: %2"),
    VK_TEXT("CVorliskDlg", "Invalid IP address: %1"),
    VK_TEXT("CVorliskDlg", "Updata Files(*.package;*.PKG)"),
    VK_TEXT("CVorliskDlg", "Devices (%1):"),
    VK_TEXT("CVorliskDlg", "... and %1 more"),
    VK_TEXT("CVorliskDlg",
            "This file cannot be used: its path is longer than %1 bytes or has characters "
            "outside this system's character set."),
    VK_TEXT("CVorliskDlg", "Upgrade: %1 of %2 devices took the package"),
    VK_TEXT("CVorliskDlg", "Upgrade cancelled: %1 of %2 devices took the package"),
    VK_TEXT("CVorliskDlg", "No web page: the row's address or port is not usable"),
    VK_TEXT("CVorliskDlg", "The web page %1 could not be opened (no browser?)"),
    VK_TEXT("CVorliskDlg", "%1 of %2 read"),
    VK_TEXT("CVorliskDlg", "%1 of %2 not read: %3"),
    VK_TEXT("CVorliskDlg", "%1 (longer than %2 characters: only its first %2 are shown)"),
    VK_TEXT("CVorliskDlg", "Reading the firmware version of %1\u2026"),
    VK_TEXT("CVorliskDlg", "Reading the P2P settings of %1\u2026"),
    VK_TEXT("CVorliskDlg", "Not saved: "),
    VK_TEXT("CVorliskDlg", "Saving P2P settings to %1\u2026"),
    VK_TEXT("CVorliskDlg", "Reading the P2P server of %1\u2026"),
    VK_TEXT("CVorliskDlg", "P2P settings"),
    VK_TEXT("CVorliskDlg",
            "The settings were not saved (the settings file is not writable); they hold until "
            "the window closes"),
    VK_TEXT("CTaskDialog", "All devices: %1%"),
    VK_TEXT("CDeviceListModel", "IP conflict: %1 devices answer at %2"),
    VK_TEXT("CDeviceListModel", "\n\u2026 and %1 more"),
    VK_TEXT("CDeviceListModel", "Reply came through %1"),
    VK_TEXT("CDeviceListModel", "Not on the network of that interface (%1)"),
    VK_TEXT("CFilterEdit", "Filter"),
    VK_TEXT("CVorliskDlg", "Move to this network\u2026"),
    VK_TEXT("CVorliskDlg", "Assign addresses\u2026\tCtrl+Shift+A"),
    VK_TEXT("CVorliskDlg", "Looking for a free address on %1 ..."),
    VK_TEXT(
        "CVorliskDlg",
        "New IP %1 proposed for %2 on %3 (%4 addresses passed over): press Modify IP to send it"),
    VK_TEXT("CVorliskDlg", "No free address on %1: nothing filled in"),
    VK_TEXT("CVorliskDlg",
            "The interface the reply of %1 came through is no longer on this machine: nothing "
            "filled in"),
    VK_TEXT("CVorliskDlg", "The addresses could not be checked (%1): nothing filled in"),
    VK_TEXT("CVorliskDlg", "Select the devices to give new addresses first"),
    VK_TEXT("CVorliskDlg", "Assign addresses"),
    VK_TEXT("CVorliskDlg", "Start address"),
    VK_TEXT("CVorliskDlg", "Step"),
    VK_TEXT("CVorliskDlg", "DNS"),
    VK_TEXT("CVorliskDlg", "Gateway and DNS left empty: the start address with last octet 1"),
    VK_TEXT("CVorliskDlg", "Checking the planned addresses..."),
    VK_TEXT("CVorliskDlg", "Nothing sent: %1 lies outside the subnet of the start address"),
    VK_TEXT("CVorliskDlg", "Nothing sent: %1 is refused, %2"),
    VK_TEXT("CVorliskDlg", "Nothing sent: the planned addresses could not be checked (%1)"),
    VK_TEXT("CVorliskDlg", "Nothing sent: every selected device is left out"),
    VK_TEXT("CVorliskDlg", "%1 devices get new addresses, %2 left out"),
    VK_TEXT("CVorliskDlg", "%1 passed over: listed"),
    VK_TEXT("CVorliskDlg", "%1 passed over: this machine's own"),
    VK_TEXT("CVorliskDlg", "%1 passed over: taken"),
    VK_TEXT("CVorliskDlg", "%1 passed over: not a device address"),
    VK_TEXT("CVorliskDlg", "its IP text is no IPv4 address"),
    VK_TEXT("CVorliskDlg", "Left out because"),
    VK_TEXT("CVorliskDlg", "Sending the new addresses..."),
    VK_TEXT("CVorliskDlg", "New addresses sent to %1 devices, %2 left out; searching again"),
    VK_TEXT("CDeviceListModel", "Firmware"),
    VK_TEXT("CVorliskDlg", "Read firmware versions"),
    VK_TEXT("CVorliskDlg", "Reading the firmware versions of %1 devices\u2026"),
    VK_TEXT("CVorliskDlg", "Firmware versions: %1 of %2 devices answered"),
    VK_TEXT("CVorliskDlg", "Firmware versions cancelled: %1 of %2 devices answered"),
    VK_TEXT("CVorliskDlg", "Assign as they come\u2026"),
    VK_TEXT("CVorliskDlg", "Assign as they come"),
    VK_TEXT("CVorliskDlg", "Factory IP"),
    VK_TEXT("CVorliskDlg", "Connect one factory-default device at a time; Cancel stops"),
    VK_TEXT("CVorliskDlg", "Waiting for a device at %1: connect the next one"),
    VK_TEXT("CVorliskDlg", "%1 devices answer at %2: connect one at a time"),
    VK_TEXT("CVorliskDlg", "%1 still answers at %2 after its change"),
    VK_TEXT("CVorliskDlg", "Giving %1 the address %2..."),
    VK_TEXT("CVorliskDlg", "%1 \u2192 %2: confirmed"),
    VK_TEXT("CVorliskDlg", "%1 \u2192 %2: not confirmed"),
    VK_TEXT("CVorliskDlg", "Assign as they come ended: %1 devices set, %2 confirmed"),
    VK_TEXT("CVorliskDlg", "Enter the factory IP address of the devices"),
    VK_TEXT("CVorliskDlg", "No local IPv4 address to search from"),
    VK_TEXT("CVorliskDlg", "The step is a number of 1 or more"),
    VK_TEXT("CVorliskDlg", "Auto refresh"),
    VK_TEXT("CVorliskDlg", ", %1 not answering"),
    VK_TEXT("CHttpSettingsDialog", "Device web settings"),
    VK_TEXT("CHttpSettingsDialog", "Automatic (default)"),
    VK_TEXT("CHttpSettingsDialog",
            "Automatic, the default: UTF-8 when a text is valid UTF-8, else GB18030 (or the "
            "system's East Asian character set)"),
    VK_TEXT("CHttpSettingsDialog", "System"),
    VK_TEXT("CHttpSettingsDialog", "Applies at once to the open window"),
    VK_TEXT("CHttpSettingsDialog", "HTTP user"),
    VK_TEXT("CHttpSettingsDialog", "HTTP password"),
    VK_TEXT("CHttpSettingsDialog", "Default P2P server"),
    VK_TEXT("CHttpSettingsDialog", "Device text encoding"),
    VK_TEXT("CHttpSettingsDialog", "Language"),
    VK_TEXT("CHttpSettingsDialog", "The text encoding \"%1\" is not known here."),
    VK_TEXT("CHttpSettingsDialog", "Uploads at once (batch upgrade)"),
    VK_TEXT("CHttpSettingsDialog", "Firmware queries at once"),
    VK_TEXT("CHttpSettingsDialog", "%1: give a number from 1 to %2."),
    VK_TEXT("CVorliskDlg", "OK"),
    VK_TEXT("CVorliskDlg", "Cancel"),
    VK_TEXT("CVorliskDlg", "Send to client program\tCtrl+Enter"),
    VK_TEXT("CVorliskDlg", "%1 devices sent to \"%2\""),
    VK_TEXT("CVorliskDlg", "No window titled \"%1\" is open: start the client program first"),
    VK_TEXT("CVorliskDlg", "Select the devices to send to the client program first"),
    VK_TEXT("CVorliskDlg", "Reading the client program's window title\u2026"),
    VK_TEXT("CVorliskDlg", "1 device sent to \"%1\""),
    VK_TEXT("CTaskDialog", "progress as sent"),
    VK_TEXT("CTaskDialog", "Waiting for the device to finish\u2026"),
    VK_TEXT("CVorliskDlg", "changing to %1"),
    VK_TEXT("CVorliskDlg", "%1 is changing its address to %2: use the new address?"),
    VK_TEXT("CVorliskDlg", "Cancelled; nothing was read from %1"),
    VK_TEXT("CVorliskDlg", "Cancelled; %1 was not checked"),
    VK_TEXT("CVorliskDlg", "Cancelled; nothing was sent to %1"),
    VK_TEXT("CVorliskDlg", "Cancelled; the device may already have taken the settings"),
}};

}  // namespace

TextSource SourceOf(TextId id) {
    return kTexts[static_cast<size_t>(id)];
}

std::wstring Catalogue::Text(TextId id) const {
    const TextSource source = SourceOf(id);
    return Translate(source.context, source.english);
}

std::wstring Catalogue::Core(std::string_view english) const {
    return Translate(kCoreTextContext, std::string(english).c_str());
}

std::wstring Catalogue::Core(const std::wstring& english) const {
    return Core(ToUtf8(english));
}

std::wstring Catalogue::Translate(const char* context, const char* english) const {
    return FromUtf8(lookup_ ? lookup_(context, english) : std::string(english));
}

}  // namespace vorlisk::ui
