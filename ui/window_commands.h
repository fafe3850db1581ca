// SPDX-License-Identifier: MIT
#pragma once
// The window's commands, whatever draws the window: the IP change, the address check, the
// firmware and P2P queries, the web page, the hand-off and the upgrade. Each reads the fields
// through the view, asks and tells through the operator and runs slow work behind its
// progress dialog.
#include <optional>
#include <string>
#include <vector>

#include "core/discovery/interface_socket_set.h"
#include "core/discovery/search.h"
#include "core/probe/icmp_probe.h"
#include "core/upgrade/upgrade_batch.h"
#include "ui/operator.h"
#include "ui/texts.h"
#include "ui/web_settings.h"
#include "ui/window_view.h"

namespace vorlisk::ui {

// What the commands work with that the window owns.
struct CommandContext {
    InterfaceSocketSet& sockets;
    DiscoveryTargets targets;
    ProbeSystem probe;
    std::string client_config_path = "./config.ini";
};

class WindowCommands {
  public:
    WindowCommands(WindowView& view, Operator& person, WindowServices& services,
                   const Catalogue& texts, CommandContext context);

    WebSettings& Settings() { return settings_; }
    const WebSettings& Settings() const { return settings_; }

    // The command target became `device` (a click, the keyboard, a sort, a new search; nullopt
    // for none): its IP fills Old IP, and fields read for another device are cleared.
    void OnTargetChanged(const std::optional<DeviceRef>& device);

    void ModifyIp();
    void UseDhcp();
    void Ping();  // the New IP field's address
    void PingRow(const DeviceRef& device);

    void ReadFirmwareVersion();
    void ReadP2pSettings();
    void SaveP2pSettings();
    void OpenWebPage(const DeviceRef& device);
    void OpenSelectedWebPages();
    void HandOffSelected();

    void ChoosePackage();
    void Upgrade();
    // The package the upload reads, in the system's 8-bit form; empty when none is chosen.
    const std::string& PackagePath() const { return package_path_; }

  private:
    void PingAddress(const std::string& host);
    // Uploads the package to every target behind the progress dialog, as many at once as the
    // settings say; `cancelled` tells whether the operator cancelled.
    std::vector<DeviceUpgradeOutcome> UploadBehindProgress(
        const std::vector<UpgradeTarget>& targets, bool& cancelled);
    // The first selected device as a query target; nullopt when none is selected.
    std::optional<DeviceRef> FirstSelected() const;
    // Remembers that the firmware and P2P fields now show `device`'s values.
    void FieldsReadFor(const DeviceRef& device);
    void ClearDeviceFields();

    WindowView& view_;
    Operator& operator_;
    WindowServices& services_;
    const Catalogue& texts_;
    CommandContext context_;
    WebSettings settings_;
    std::optional<DeviceRef> fields_device_;  // whose values the firmware and P2P fields hold
    std::string package_path_;
};

}  // namespace vorlisk::ui
