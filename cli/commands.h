// SPDX-License-Identifier: MIT
#pragma once
// The commands of vorlisk-cli; each takes the arguments after its name and returns an exit code.
#include <span>

namespace vorlisk::cli {

using CommandArgs = std::span<char* const>;

int RunSearch(CommandArgs args);
int RunModifyIp(CommandArgs args);
int RunAssign(CommandArgs args);
int RunFirmware(CommandArgs args);
int RunP2p(CommandArgs args);
int RunOpenWeb(CommandArgs args);
int RunUpgrade(CommandArgs args);
int RunPing(CommandArgs args);
int RunInventory(CommandArgs args);

}  // namespace vorlisk::cli
