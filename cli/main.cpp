// SPDX-License-Identifier: MIT
// vorlisk-cli: every command of the Vorlisk window, for terminals and scripts.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <span>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/platform/console_start.h"
#include "vorlisk_version.h"

namespace {

// One row per command. `run` gets the arguments after the command name, and its return value
// becomes the exit code of the process.
struct CommandEntry {
    const char* name;
    const char* summary;
    int (*run)(vorlisk::cli::CommandArgs);
};

// Both the dispatch in main and the list in PrintUsage read this table, so a row here makes a
// command callable and visible in the help, in table order. PrintUsage pads names to 10
// characters; a longer name pushes its summary out of the column.
constexpr CommandEntry kCommands[] = {
    {"search", "list the video devices on every local network", vorlisk::cli::RunSearch},
    {"modify-ip", "give a device new IP settings", vorlisk::cli::RunModifyIp},
    {"assign", "give many devices new addresses from a plan", vorlisk::cli::RunAssign},
    {"firmware", "read a device's firmware version", vorlisk::cli::RunFirmware},
    {"p2p", "read or write a device's P2P settings", vorlisk::cli::RunP2p},
    {"open-web", "open a device's web page", vorlisk::cli::RunOpenWeb},
    {"upgrade", "upload a firmware package to devices", vorlisk::cli::RunUpgrade},
    {"ping", "check whether an IP address is taken", vorlisk::cli::RunPing},
    {"inventory", "list every device with its firmware version", vorlisk::cli::RunInventory},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(
        out, "Usage: vorlisk-cli COMMAND [OPTIONS]\n       vorlisk-cli --version\n\nCommands:\n");
    for (const auto& command : kCommands)
        std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
    std::fprintf(out, "\nRun 'vorlisk-cli COMMAND --help' for a command's options.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // A C program starts in the "C" locale; the empty name switches to the one the user's
    // environment asks for, before any command runs.
    std::setlocale(LC_ALL, "");
    // Nothing asked for is a usage error, so the same text goes to stderr with kExitUsage here,
    // but to stdout with kExitOk when help was requested.
    if (argc < 2) {
        PrintUsage(stderr);
        vorlisk::KeepConsoleOpenIfAlone(argc - 1, stderr);
        return vorlisk::cli::kExitUsage;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0 ||
        std::strcmp(name, "help") == 0) {
        PrintUsage(stdout);
        return vorlisk::cli::kExitOk;
    }
    if (std::strcmp(name, "--version") == 0) {
        std::printf("vorlisk-cli %s\n", vorlisk::kVersion);
        return vorlisk::cli::kExitOk;
    }
    for (const auto& command : kCommands) {
        if (std::strcmp(name, command.name) == 0)
            return command.run(std::span<char* const>(argv + 2, argc - 2));
    }
    std::fprintf(stderr, "vorlisk-cli: unknown command '%s'\n\n", name);
    PrintUsage(stderr);
    return vorlisk::cli::kExitUsage;
}
