// SPDX-License-Identifier: MIT
#include "core/discovery/address_plan.h"

#include <algorithm>
#include <unordered_set>

#include "core/discovery/dotted_address.h"
#include "core/platform/text_codec.h"

namespace vorlisk {
namespace {

// Turns device names or table rows into targets, deals free addresses out to the targets not
// skipped, and judges the result. ResolveTargets and TargetOfRow settle who takes part,
// BuildAddressPlan gets addresses from FindFreeAddresses and puts them through CheckAddress, and
// ModifyOf makes request settings of one entry. Addresses are host-order integers in which 0
// stands for none. The functions share no state, but they pass around pointers to rows, so the
// table behind them must stay alive.
uint32_t WithLastOctetOne(uint32_t address) {
    return (address & 0xFFFFFF00u) | 1u;
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// Reads three characters a turn, two digits and a separator, and shifts each pair in from the
// right, so the first pair ends up highest: "00:1A:2B:3C:4D:5E" gives 0x001A2B3C4D5E. The
// separator at index 2 must be used throughout, so a mix of ':' and '-' is refused.
std::optional<uint64_t> ParseMac(std::string_view text) {
    constexpr size_t kLength = 17;  // "00:1A:2B:3C:4D:5E"
    if (text.size() != kLength)
        return std::nullopt;
    const char separator = text[2];
    if (separator != ':' && separator != '-')
        return std::nullopt;
    uint64_t mac = 0;
    for (size_t i = 0; i < kLength; i += 3) {
        const auto high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        // The last pair starts at 15, where i + 2 equals the length and no separator follows.
        if (!high || !low || (i + 2 < kLength && text[i + 2] != separator))
            return std::nullopt;
        mac = mac << 8 | static_cast<uint64_t>(*high << 4 | *low);
    }
    return mac;
}

std::optional<uint32_t> RowAddress(const ListedDevice& device) {
    return ParseStrictDottedAddress(ToUtf8(device.row.texts[kColumnIp]));
}

// The row's own MAC is a number but the further ones are kept as text, so the number is formatted
// with MacText before it is looked for among them.
bool HasMac(const ListedDevice& device, uint64_t mac) {
    if (device.mac == mac)
        return true;
    const std::wstring text = MacText(mac);
    return std::find(device.other_macs.begin(), device.other_macs.end(), text) !=
           device.other_macs.end();
}

// The first matching row wins. A name without a MAC must have its IP set, as ParseTargetName
// ensures: with both empty, the comparison of two empty optionals would match a row whose IP text
// cannot be read.
const ListedDevice* FindRow(const TargetName& name, std::span<const ListedDevice* const> rows) {
    for (const ListedDevice* row : rows) {
        if (name.mac ? HasMac(*row, *name.mac) : RowAddress(*row) == name.ip)
            return row;
    }
    return nullptr;
}

bool AddressInSubnet(uint32_t address, const AssignSettings& settings) {
    return (address & settings.mask) == (settings.start & settings.mask);
}

// Tests the subnet first, then the rules of a single change. Only kInvalidAddress counts as a
// refusal here; a segment warning passes and is left to PlanNeedsSegmentQuestion.
PlanVerdict CheckAddress(uint32_t address, const AssignSettings& settings) {
    if (!AddressInSubnet(address, settings))
        return {PlanProblem::kOutsideSubnet, address, AddressRule::kNone, {}};
    ModifySettings modify{};
    modify.new_ip = address;
    modify.mask = settings.mask;
    modify.gateway = settings.gateway;
    modify.dns = settings.dns;
    const ModifyVerdict verdict = CheckAndCompleteModify(modify, true);
    if (verdict.check == ModifyCheck::kInvalidAddress)
        return {PlanProblem::kRefused, address, verdict.broken, {}};
    return {};
}

}  // namespace

AssignSettings WithAssignDefaults(AssignSettings settings) {
    if (settings.gateway == 0)
        settings.gateway = WithLastOctetOne(settings.start);
    if (settings.dns == 0)
        settings.dns = WithLastOctetOne(settings.start);
    return settings;
}

// The MAC is tried only when the text is no address, so a returned name has exactly one of the two
// set.
std::optional<TargetName> ParseTargetName(std::string_view text) {
    TargetName name{std::string(text), ParseStrictDottedAddress(text), std::nullopt};
    if (!name.ip)
        name.mac = ParseMac(text);
    if (!name.ip && !name.mac)
        return std::nullopt;
    return name;
}

PlanTarget TargetOfRow(const ListedDevice& device) {
    PlanTarget target;
    target.given = ToUtf8(device.row.texts[kColumnIp]);
    target.mac = device.mac;
    target.old_ip = device.row.texts[kColumnIp];
    // An unreadable IP text becomes 0, which the test below turns into kNoAddress unless the row
    // is already skipped for a conflict.
    target.old_address = RowAddress(device).value_or(0);
    // The count of other MACs leaves out the row's own, so 2 others mean 3 devices.
    target.devices_at_ip = device.other_mac_count + 1;
    if (device.other_mac_count > 0)
        target.skip = TargetSkip::kConflict;
    else if (target.old_address == 0)
        target.skip = TargetSkip::kNoAddress;
    return target;
}

std::vector<PlanTarget> ResolveTargets(std::span<const TargetName> names,
                                       std::span<const ListedDevice* const> rows) {
    std::vector<PlanTarget> targets;
    std::vector<const ListedDevice*> seen;
    for (const TargetName& name : names) {
        const ListedDevice* row = FindRow(name, rows);
        PlanTarget target;
        if (row == nullptr) {
            target.skip = TargetSkip::kNotFound;
            target.mac = name.mac.value_or(0);
            target.old_address = name.ip.value_or(0);
            if (name.ip)
                target.old_ip = FromUtf8(name.text);
        } else {
            target = TargetOfRow(*row);
            if (name.mac)
                target.mac = *name.mac;  // in a conflict, the MAC asked for
            // Rows are compared, not names, so naming a device once by IP and once by MAC is
            // noticed. A row already skipped keeps its first reason, and names that match no row
            // stay kNotFound however often they are repeated.
            if (target.skip == TargetSkip::kNone &&
                std::find(seen.begin(), seen.end(), row) != seen.end())
                target.skip = TargetSkip::kNamedTwice;
            seen.push_back(row);
        }
        target.given = name.text;
        targets.push_back(std::move(target));
    }
    return targets;
}

std::string DescribeTargetSkip(const PlanTarget& target) {
    switch (target.skip) {
        case TargetSkip::kNone:
            return "";
        case TargetSkip::kNotFound:
            return "not found";
        case TargetSkip::kConflict:
            return "IP conflict: " + std::to_string(target.devices_at_ip) + " devices answer at " +
                   ToUtf8(target.old_ip);
        case TargetSkip::kNamedTwice:
            return "named twice";
        case TargetSkip::kNoAddress:
            return "its IP text is no IPv4 address";
    }
    return "skipped";
}

// Walks the addresses as if none were taken and stops at the first one at fault; a count of 0
// passes without any check.
PlanVerdict CheckPlanAddresses(const AssignSettings& settings, size_t count) {
    uint32_t address = settings.start;
    for (size_t i = 0; i < count; ++i, address += settings.step) {
        if (i > 0 && address < settings.start)
            return {PlanProblem::kOutsideSubnet,
                    address,
                    AddressRule::kNone,
                    {}};  // wrapped past 255.255.255.255
        if (PlanVerdict verdict = CheckAddress(address, settings);
            verdict.problem != PlanProblem::kNone)
            return verdict;
    }
    return {};
}

// Every target gets an entry, in its own order, even when the verdict is a failure. Skipped
// targets and those left over when addresses run out keep new_ip 0, so the verdict has to be read
// before the entries are used.
AddressPlan BuildAddressPlan(std::vector<PlanTarget> targets, const AssignSettings& settings,
                             const KnownTaken& known, const AddressCheck& check,
                             std::optional<uint32_t> from) {
    AddressPlan plan;
    const size_t count = static_cast<size_t>(
        std::count_if(targets.begin(), targets.end(),
                      [](const PlanTarget& target) { return target.skip == TargetSkip::kNone; }));
    // `from` moves only the first address tried; the subnet is still that of settings.start.
    const uint32_t first = from.value_or(settings.start);
    const bool starts_inside = AddressInSubnet(first, settings);
    FreeAddresses free;
    // Outside the subnet no search is made, so `check` is not handed on and the list of addresses
    // stays empty.
    if (starts_inside)
        free = FindFreeAddresses({first, settings.step, settings.mask}, count, known, check);
    plan.passed = free.passed;
    auto next = free.addresses.begin();
    for (PlanTarget& target : targets) {
        // The target is moved into the entry, so from here on its skip is read there.
        PlannedAssignment entry{std::move(target)};
        if (entry.target.skip == TargetSkip::kNone && next != free.addresses.end())
            entry.new_ip = *next++;
        plan.entries.push_back(std::move(entry));
    }
    // The order decides which problem is reported. A first address outside the subnet matters only
    // if some target needs one, and a check that could not run goes before running out of
    // addresses. The rules are applied to the addresses only when the search itself met no
    // problem, and the first broken one is kept.
    if (count > 0 && !starts_inside)
        plan.verdict = {PlanProblem::kOutsideSubnet, first, AddressRule::kNone, {}};
    else if (!free.not_checked.empty())
        plan.verdict = {PlanProblem::kNotChecked, 0, AddressRule::kNone, free.not_checked};
    else if (free.ran_out)
        plan.verdict = {PlanProblem::kOutsideSubnet, free.beyond, AddressRule::kNone, {}};
    else
        for (uint32_t address : free.addresses)
            if (PlanVerdict verdict = CheckAddress(address, settings);
                verdict.problem != PlanProblem::kNone) {
                plan.verdict = verdict;
                break;
            }
    return plan;
}

KnownTaken ListedOrOwn(std::span<const ListedDevice* const> rows,
                       const InterfaceNetworks& networks) {
    // As leniently as a device reads its own address: a text no request could name still
    // claims the address it names.
    std::unordered_set<uint32_t> listed;
    for (const ListedDevice* row : rows)
        if (const std::optional<uint32_t> address = ParseNamedAddress(row->row.texts[kColumnIp]))
            listed.insert(*address);
    return [listed = std::move(listed), networks](uint32_t address) -> std::optional<PassedOver> {
        if (networks.IsLocalAddress(address))
            return PassedOver::kOwn;
        if (listed.count(address) != 0)
            return PassedOver::kListed;
        return std::nullopt;
    };
}

ModifySettings ModifyOf(const PlannedAssignment& entry, const AssignSettings& settings) {
    ModifySettings modify{};
    modify.old_ip = entry.target.old_address;
    modify.new_ip = entry.new_ip;
    modify.mask = settings.mask;
    modify.gateway = settings.gateway;
    modify.dns = settings.dns;
    return modify;
}

// Stops at the first warning, since one is enough to ask. Entries without an address are passed
// over, as their 0 would otherwise be judged like a real new address.
bool PlanNeedsSegmentQuestion(const AddressPlan& plan, const AssignSettings& settings) {
    for (const PlannedAssignment& entry : plan.entries) {
        if (entry.new_ip == 0)
            continue;
        ModifySettings modify = ModifyOf(entry, settings);
        if (CheckAndCompleteModify(modify).check == ModifyCheck::kSegmentWarning)
            return true;
    }
    return false;
}

// HasMac also looks at the row's further MACs, so a device still counts as answering when it
// shares the address with others.
bool AnswersAt(std::span<const ListedDevice* const> rows, uint64_t mac, uint32_t address) {
    return std::any_of(rows.begin(), rows.end(), [&](const ListedDevice* row) {
        return RowAddress(*row) == address && HasMac(*row, mac);
    });
}

// Takes the first row at the address and adds its own MAC to the count of the others. With several
// MACs, `mac` is just the row's own; with no row, the count is 0 and the pointer null.
FactoryAddressState DevicesAtAddress(std::span<const ListedDevice* const> rows, uint32_t address) {
    for (const ListedDevice* row : rows)
        if (RowAddress(*row) == address)
            return {row->other_mac_count + 1, row->mac, row};
    return {};
}

// The pointers lead into the table itself, so they are of use only while its devices stay in
// place.
std::vector<const ListedDevice*> RowsOf(const DeviceTable& table) {
    std::vector<const ListedDevice*> rows;
    rows.reserve(table.Size());
    for (const ListedDevice& device : table.Devices()) rows.push_back(&device);
    return rows;
}

}  // namespace vorlisk
