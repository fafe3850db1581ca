// SPDX-License-Identifier: MIT
#include "tools/devsim/interface_address.h"

#include <net/if.h>

#include <fstream>

#include "core/platform/program_run.h"

namespace vorlisk::devsim {

bool CanChangeInterfaceAddresses() {
    return true;
}

// Through iproute2's `ip`, started without a shell.
std::string ChangeInterfaceAddress(AddressChange change, int interface_index,
                                   const std::string& address) {
    char name[IF_NAMESIZE] = {};
    if (interface_index <= 0 ||
        ::if_indextoname(static_cast<unsigned>(interface_index), name) == nullptr)
        return "no interface with index " + std::to_string(interface_index);
    // Linux drops every other address of a subnet with its first one unless told to keep them.
    if (change == AddressChange::kRemove &&
        !(std::ofstream(std::string("/proc/sys/net/ipv4/conf/") + name + "/promote_secondaries")
          << "1\n"))
        return std::string("cannot keep the other addresses of ") + name;
    const ProgramOutcome run = RunProgram(
        {"ip", "addr", change == AddressChange::kAdd ? "add" : "del", address, "dev", name});
    if (!run.started)
        return "cannot start ip: " + run.error;
    if (run.exit_code != 0)
        return "ip addr exited " + std::to_string(run.exit_code);
    return {};
}

}  // namespace vorlisk::devsim
