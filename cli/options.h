// SPDX-License-Identifier: MIT
#pragma once
// Command-line parsing shared by every vorlisk-cli command: "--name value", "--name=value",
// flags and positionals, with usage errors as values.
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace vorlisk::cli {

struct OptionSpec {
    const char* name;  // without the leading "--"
    bool takes_value;
};

struct ParsedOptions {
    std::map<std::string, std::vector<std::string>> values;  // every occurrence, in order
    std::set<std::string> flags;
    std::vector<std::string> positionals;

    bool Has(const std::string& name) const { return values.count(name) || flags.count(name); }
    // The last occurrence of a value option.
    std::optional<std::string> Value(const std::string& name) const;
    std::vector<std::string> Values(const std::string& name) const;
};

struct ParseOutcome {
    std::optional<ParsedOptions> options;
    std::string error;  // set when options is empty
};

// `args` are the command's arguments after its name. "--help" is always accepted as a flag.
ParseOutcome ParseOptions(std::span<char* const> args, std::span<const OptionSpec> specs);

// The start every command shares: parses `args`, prints the help for --help and reports usage
// errors. Returns the options, or nullopt with `exit_code` to return (kExitOk after the help).
std::optional<ParsedOptions> ParseCommandLine(const std::string& command,
                                              std::span<char* const> args,
                                              std::span<const OptionSpec> specs,
                                              void (*print_help)(), int& exit_code);

// Reads a whole decimal number within [min, max].
std::optional<long long> ParseNumber(const std::string& text, long long min, long long max);

// Exit codes shared by all commands.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Prints "vorlisk-cli COMMAND: MESSAGE" and a hint to --help on stderr; returns kExitUsage.
int UsageError(const std::string& command, const std::string& message);

}  // namespace vorlisk::cli
