// SPDX-License-Identifier: MIT
#pragma once
// The window's commands, whatever draws the window: the IP change, the address check, moving a
// device to the machine's network, addresses for many devices, the firmware (of one device or
// of the list) and P2P queries, the web page, the hand-off and the upgrade. Each reads the
// fields through the view, asks and tells through the operator and runs slow work behind its
// progress dialog. Each group below names the file that holds it; ui/command_router.h says
// which control or menu entry runs which.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/discovery/address_plan.h"
#include "core/discovery/as_they_come.h"
#include "core/discovery/free_addresses.h"
#include "core/discovery/interface_networks.h"
#include "core/discovery/interface_socket_set.h"
#include "core/discovery/search.h"
#include "core/discovery/timed_search.h"
#include "core/probe/icmp_probe.h"
#include "core/upgrade/upgrade_batch.h"
#include "ui/as_they_come_form.h"
#include "ui/assign_form.h"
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
    // The machine's subnets and gateways, taken when a command needs them; empty: the system's.
    std::function<InterfaceNetworks()> networks = {};
    // Whether addresses are free; empty: the probe (ping and ARP) with `probe`.
    AddressCheck address_check = {};
    // A whole search for work off the window's thread, ended early once `stopped` says so;
    // empty: a search from the machine's addresses.
    std::function<SearchOutcome(const std::function<bool()>& stopped)> search = {};
    // The client program's window title, read at each hand-off off the window's thread;
    // empty: `client_config_path` by the shared INI reader (the Windows window reads it
    // through the system instead).
    std::function<std::wstring()> client_title = {};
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

    // The IP change and the address check (address_commands.cpp).
    void ModifyIp();
    void UseDhcp();
    void Ping();  // the New IP field's address
    void PingRow(const DeviceRef& device);

    // "Move to this network" (move_commands.cpp): fills Old IP with `device`'s address and New IP,
    // Subnet Mask and GateWay with a free address of the network its reply came through; `rows` is
    // the list.
    void MoveToNetwork(const ListedDevice& device, std::span<const ListedDevice* const> rows);
    // "Assign addresses" (assign_commands.cpp): asks for a plan through `form`, previews it, checks
    // it and sends one IP change per device of `selected` (list order). True when changes went out;
    // the view follows each (FollowAddressChanges).
    bool AssignAddresses(std::span<const ListedDevice* const> selected,
                         std::span<const ListedDevice* const> rows, AssignForm& form);
    // "Assign as they come" (as_they_come_commands.cpp): asks for the factory address and the plan
    // through `form`, then until the operator cancels, gives the one device that answers at the
    // factory address the next planned address and confirms it there by its MAC. True when a device
    // was set: the front end searches again.
    bool AssignAsTheyCome(AsTheyComeForm& form);

    // The web interface: firmware, P2P, web page and hand-off (web_commands.cpp).
    void ReadFirmwareVersion();
    // "Read firmware versions" (firmware_commands.cpp): asks the selected devices (every row of
    // `rows`, in list order, when none is selected) for their versions, as many at once as the
    // settings say, behind the progress dialog; each outcome reaches the view's Firmware column as
    // it comes.
    void ReadFirmwareVersions(std::span<const ListedDevice* const> rows);
    void ReadP2pSettings();
    void SaveP2pSettings();
    void OpenWebPage(const DeviceRef& device);
    void OpenSelectedWebPages();
    // The selected rows to the client program's window, one message each in list order; the
    // status line says how many went, or that no such window is open.
    void HandOffSelected();

    // The upgrade (upgrade_commands.cpp).
    void ChoosePackage();
    void Upgrade();
    // The package the upload reads, in the system's 8-bit form; empty when none is chosen.
    const std::string& PackagePath() const { return package_path_; }

  private:
    // Busy work whose label also goes to the status line at once: while it runs, the line says
    // what runs, no longer what the previous command did.
    template <typename Fn>
    auto RunNow(const std::wstring& label, Fn&& fn, BusyOptions options = {}) {
        operator_.SetStatus(label);
        return RunBusy(operator_, label, std::forward<Fn>(fn), options);
    }
    // A web client with the settings' credentials whose requests end at once on `control`'s
    // cancel.
    CHttpClient CancellableClient(const TaskControl& control) const;
    void PingAddress(const std::string& host);
    void OpenWebPages(const std::vector<DeviceRef>& devices);
    InterfaceNetworks Networks() const;
    AddressCheck CheckOfAddresses() const;
    // The plan of `settings` for `selected`, the address check behind the progress dialog;
    // nullopt, with the reason shown, when it may not be sent.
    std::optional<AddressPlan> PlanFor(std::span<const ListedDevice* const> selected,
                                       std::span<const ListedDevice* const> rows,
                                       const AssignSettings& settings);
    // Says why a plan may not be sent.
    void RefusePlan(const PlanVerdict& verdict);
    // One IP change per planned device; false, with the reason shown, when none could go out.
    bool SendPlan(const AddressPlan& plan, const AssignSettings& settings);
    // One turn of "Assign as they come" off the window's thread (as_they_come_commands.cpp).
    struct AsTheyComeRound;
    AsTheyComeRound NextAsTheyCome(const AsTheyCome& queue, AsTheyCome::Seen shown,
                                   TaskControl& control);
    // Sends the plan's one change and confirms it; false when the loop ends.
    bool SetAsItCame(const AddressPlan& plan, AsTheyCome& queue, AsTheyComeForm& form,
                     bool& segment_accepted, std::vector<std::wstring>& done, size_t& confirmed);
    std::wstring AsTheyComeWaiting(const AsTheyCome& queue, const AsTheyCome::Look& look) const;
    SearchOutcome SearchOffThread(const TaskControl& control) const;
    // Uploads the package to every target behind the progress dialog, as many at once as the
    // settings say; `cancelled` tells whether the operator cancelled.
    std::vector<DeviceUpgradeOutcome> UploadBehindProgress(
        const std::vector<UpgradeTarget>& targets, bool& cancelled);
    // The first selected device as a query target (see UseNewAddress); nullopt when none is
    // selected or the operator cancels.
    std::optional<DeviceRef> FirstSelected();
    // A device still changing its address: asks whether to use the new one, so that nothing
    // goes to the address it left; false on Cancel.
    bool UseNewAddress(DeviceRef& device);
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
    AssignSettings last_assign_;  // what the assign form shows next
    AsTheyComePlan last_as_they_come_;
};

}  // namespace vorlisk::ui
