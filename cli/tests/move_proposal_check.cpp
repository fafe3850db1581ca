// SPDX-License-Identifier: MIT
// For the namespace tests: one search, then the "Move to this network" proposal for the device
// listed at the address given, with the probe as the address check. Prints one line:
// "proposal outcome=... new=A mask=M gateway=G passed=A:why,...".
#include <cstdio>
#include <string>

#include "core/discovery/address_plan.h"
#include "core/discovery/dotted_address.h"
#include "core/discovery/move_proposal.h"
#include "core/discovery/timed_search.h"
#include "core/platform/text_codec.h"
#include "core/probe/address_check.h"

int main(int argc, char** argv) {
    using namespace vorlisk;
    if (argc != 2) {
        std::fprintf(stderr, "usage: move_proposal_check DEVICE_IP\n");
        return 2;
    }
    SearchSettings request;
    request.wait = std::chrono::milliseconds(2000);
    request.until_idle = std::chrono::milliseconds(300);
    request.encoding = "UTF-8";
    const SearchOutcome found = SearchForDevices(request);
    const std::vector<const ListedDevice*> rows = RowsOf(found.table);
    for (const ListedDevice* row : rows) {
        if (ToUtf8(row->row.texts[kColumnIp]) != argv[1])
            continue;
        const MoveProposal proposal =
            ProposeMove(*row, rows, InterfaceNetworks::Current(), ProbingAddressCheck());
        std::string passed;
        for (const SkippedAddress& skipped : proposal.passed)
            passed += (passed.empty() ? "" : ",") + FormatDottedAddress(skipped.address) + ":" +
                      DescribePassedOver(skipped.why);
        std::printf("proposal outcome=%s new=%s mask=%s gateway=%s passed=%s\n",
                    DescribeMoveOutcome(proposal).c_str(),
                    FormatDottedAddress(proposal.new_ip).c_str(),
                    FormatDottedAddress(proposal.mask).c_str(),
                    FormatDottedAddress(proposal.gateway).c_str(), passed.c_str());
        return proposal.outcome == MoveOutcome::kProposed ? 0 : 1;
    }
    std::fprintf(stderr, "move_proposal_check: %s is not listed\n", argv[1]);
    return 1;
}
