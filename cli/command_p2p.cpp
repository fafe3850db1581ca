#include <cstdio>

#include "cli/commands.h"
#include "cli/options.h"

namespace vorlisk::cli {

int RunP2p(CommandArgs) {
    std::fprintf(stderr, "vorlisk-cli: this command is not built yet\n");
    return kExitFailure;
}

}  // namespace vorlisk::cli
