// SPDX-License-Identifier: MIT
#pragma once
// What the commands read from and write to a window, and what they ask of the system through
// it. Each front end implements these over its own controls; tests script them.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/discovery/discovery_record.h"
#include "ui/control_ids.h"

namespace vorlisk::ui {

struct FirmwareCell;

// An IP change that went out: the device at `old_ip` is to answer at `new_ip` (host order).
struct AddressChange {
    uint32_t old_ip = 0;
    uint32_t new_ip = 0;
    friend bool operator==(const AddressChange&, const AddressChange&) = default;
};

// A device row as the commands see it: texts as the device sent them (untrusted).
struct DeviceRef {
    std::wstring ip = {};
    std::wstring http_port = {};
    std::wstring mac = {};
    uint32_t tag = 0;
    // The address an IP change sent the device to, while the list waits for it there.
    std::wstring changing_to = {};
    friend bool operator==(const DeviceRef&, const DeviceRef&) = default;
};

class WindowView {
  public:
    virtual ~WindowView() = default;
    // The address fields as host-order values, with whether the static ones are editable.
    virtual ModifySettings AddressFields() const = 0;
    virtual void SetAddressFields(const ModifySettings& fields) = 0;
    virtual void EnableStaticAddressFields(bool enabled) = 0;
    // The text of an edit field (firmware version, P2P fields, package path).
    virtual std::wstring FieldText(DialogControlId id) const = 0;
    virtual void SetFieldText(DialogControlId id, const std::wstring& text) = 0;
    virtual void HideControl(DialogControlId id) = 0;
    // The selected rows in the list's order.
    virtual std::vector<DeviceRef> SelectedDevices() const = 0;
    // A firmware query's outcome for the rows of the device with `mac` (Firmware column).
    virtual void ShowFirmware(const std::wstring& mac, const FirmwareCell& cell) = 0;
    // IP changes are out: the list marks their rows and searches for the devices at their new
    // addresses, keeping its rows.
    virtual void FollowAddressChanges(std::span<const AddressChange> changes) = 0;
    // Scrolls the list sideways so that the Firmware column is in view (nothing when it is).
    virtual void ScrollFirmwareColumnIntoView() = 0;
};

// A message for the client program's window: number, first and second parameter.
struct ClientMessage {
    uint32_t message;
    uint32_t first;
    uint32_t second;
};

class WindowServices {
  public:
    virtual ~WindowServices() = default;
    // Opens a web address (already checked) in the default browser. `failed` runs on the
    // window's thread, at once or once the browser's start has ended, when none took it.
    virtual void OpenWebAddress(const std::string& address, std::function<void()> failed) = 0;
    // Asks for a package file; nullopt on Cancel.
    virtual std::optional<std::wstring> ChoosePackageFile() = 0;
    // Posts `messages` to the top-level window titled `title`; false when there is none.
    virtual bool PostToWindow(const std::wstring& title,
                              const std::vector<ClientMessage>& messages) = 0;
};

}  // namespace vorlisk::ui
