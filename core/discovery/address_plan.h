// SPDX-License-Identifier: MIT
#pragma once
// New addresses for many devices at once: which devices take part (a row in an IP conflict
// cannot, since a modify request reaches every device at its address), which address each one
// gets from a start and a step, passing over addresses that are listed or found taken, and
// whether the plan keeps the address rules of a single change.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/discovery/device_table.h"
#include "core/discovery/discovery_record.h"
#include "core/discovery/free_addresses.h"
#include "core/discovery/interface_networks.h"
#include "core/discovery/ip_change.h"

namespace vorlisk {

struct AssignSettings {
    uint32_t start = 0;
    uint32_t step = 1;
    uint32_t mask = 0xFFFFFF00u;
    uint32_t gateway = 0;  // 0: the start address with last octet 1
    uint32_t dns = 0;      // 0: the start address with last octet 1
};

// The settings with an empty gateway and DNS server filled in from the start address.
AssignSettings WithAssignDefaults(AssignSettings settings);

// A device as the command line names it: by its current address or by its MAC.
struct TargetName {
    std::string text;            // as given
    std::optional<uint32_t> ip;  // host order
    std::optional<uint64_t> mac;
};

// A dotted IPv4 address, or a MAC as six hex pairs split by ':' or '-'; nullopt otherwise.
std::optional<TargetName> ParseTargetName(std::string_view text);

enum class TargetSkip {
    kNone,
    kNotFound,    // no row answers at that address or with that MAC
    kConflict,    // several MACs answer at the device's address
    kNamedTwice,  // an earlier target is the same device
    kNoAddress,   // the row's IP text is no IPv4 address a request could name
};

struct PlanTarget {
    std::string given;  // the name it was given by, or its IP text for a row
    TargetSkip skip = TargetSkip::kNone;
    uint64_t mac = 0;
    std::wstring old_ip;       // the row's IP text
    uint32_t old_address = 0;  // the same, host order
    size_t devices_at_ip = 1;  // for kConflict: how many answer there
};

// The target a list row makes, a row in a conflict marked so.
PlanTarget TargetOfRow(const ListedDevice& device);

// Each name found in the rows, in the order given.
std::vector<PlanTarget> ResolveTargets(std::span<const TargetName> names,
                                       std::span<const ListedDevice* const> rows);

// A short English text for a skipped target, naming the conflict's size.
std::string DescribeTargetSkip(const PlanTarget& target);

struct PlannedAssignment {
    PlanTarget target;
    uint32_t new_ip = 0;  // 0 for a skipped target
};

enum class PlanProblem {
    kNone,
    kOutsideSubnet,  // an address lies outside the start's subnet
    kRefused,        // an address breaks a rule of the IP change
    kNotChecked,     // the address check could not run
};

struct PlanVerdict {
    PlanProblem problem = PlanProblem::kNone;
    uint32_t address = 0;                     // the first address at fault
    AddressRule broken = AddressRule::kNone;  // for kRefused
    std::string reason;                       // for kNotChecked
};

// The addresses without any passed over: start, start + step, ... `count` of them, each in
// the start's subnet and keeping the rules, checked before anything is sent.
PlanVerdict CheckPlanAddresses(const AssignSettings& settings, size_t count);

struct AddressPlan {
    std::vector<PlannedAssignment> entries;  // one per target, in target order
    std::vector<SkippedAddress> passed;      // addresses passed over, in order
    PlanVerdict verdict;                     // the plan may be sent only with kNone
};

// Addresses by the step to the targets that are not skipped, in order, from `from` (default:
// the start; later ones for devices assigned one at a time), in the start's subnet.
AddressPlan BuildAddressPlan(std::vector<PlanTarget> targets, const AssignSettings& settings,
                             const KnownTaken& known, const AddressCheck& check,
                             std::optional<uint32_t> from = std::nullopt);

// Addresses passed over without asking: those the rows' IP texts name (ParseNamedAddress) and
// the machine's own.
KnownTaken ListedOrOwn(std::span<const ListedDevice* const> rows,
                       const InterfaceNetworks& networks);

// The request settings of one planned device, before the usual completion.
ModifySettings ModifyOf(const PlannedAssignment& entry, const AssignSettings& settings);

// True when the gateway lies outside the segment of some planned address: ask once first.
bool PlanNeedsSegmentQuestion(const AddressPlan& plan, const AssignSettings& settings);

// True when the rows show the device with `mac` answering at `address`.
bool AnswersAt(std::span<const ListedDevice* const> rows, uint64_t mac, uint32_t address);

// What answers at a factory address: nothing, exactly one MAC (`mac`), or several.
struct FactoryAddressState {
    size_t macs = 0;
    uint64_t mac = 0;                   // when macs == 1
    const ListedDevice* row = nullptr;  // the row at the address, when there is one
};
FactoryAddressState DevicesAtAddress(std::span<const ListedDevice* const> rows, uint32_t address);

// The rows of a table, in arrival order.
std::vector<const ListedDevice*> RowsOf(const DeviceTable& table);

}  // namespace vorlisk
