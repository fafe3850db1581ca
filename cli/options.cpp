// SPDX-License-Identifier: MIT
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace vorlisk::cli {

std::optional<std::string> ParsedOptions::Value(const std::string& name) const {
    auto it = values.find(name);
    if (it == values.end())
        return std::nullopt;
    // back() needs a non-empty list. That holds for parsed options because ParseOptions creates an
    // entry only by pushing a value into it.
    return it->second.back();
}

std::vector<std::string> ParsedOptions::Values(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::vector<std::string>() : it->second;
}

// Walks the words once, left to right, and stops at the first error; what was parsed before it is
// dropped, so a caller gets either complete options or a message.
ParseOutcome ParseOptions(std::span<char* const> args, std::span<const OptionSpec> specs) {
    ParsedOptions parsed;
    bool only_positionals = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // A word with a single dash counts as a positional, so "-" and "-5" pass through here, as
        // does an empty argument.
        if (only_positionals || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.positionals.push_back(arg);
            continue;
        }
        // The first "--" is swallowed and turns the rest into positionals, which lets a positional
        // begin with two dashes. A second "--" is kept as a positional.
        if (arg == "--") {
            only_positionals = true;
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inline_value;
        // Only the first '=' splits: "--device=a=b" gives the name "device" and the value "a=b".
        // "--port=" gives an empty value, which still counts as given.
        if (auto eq = name.find('='); eq != std::string::npos) {
            inline_value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Handled before the lookup so that no command has to list it in its specs. Parsing goes
        // on, so a bad option after --help still ends in an error.
        if (name == "help") {
            parsed.flags.insert(name);
            continue;
        }
        auto option = std::find_if(specs.begin(), specs.end(),
                                   [&](const OptionSpec& s) { return name == s.name; });
        if (option == specs.end())
            return {std::nullopt, "unknown option --" + name};
        if (!option->takes_value) {
            if (inline_value)
                return {std::nullopt, "option --" + name + " takes no value"};
            parsed.flags.insert(name);
        } else if (inline_value) {
            parsed.values[name].push_back(*inline_value);
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like: "--port --yes" stores "--yes" as the
            // port. The increment keeps the loop from reading that word again.
            parsed.values[name].push_back(args[++i]);
        } else {
            return {std::nullopt, "option --" + name + " needs a value"};
        }
    }
    return {std::move(parsed), {}};
}

std::optional<ParsedOptions> ParseCommandLine(const std::string& command,
                                              std::span<char* const> args,
                                              std::span<const OptionSpec> specs,
                                              void (*print_help)(), int& exit_code) {
    auto parsed = ParseOptions(args, specs);
    // `exit_code` is written only on the two paths that return nullopt; callers must not read it
    // when they get options.
    if (!parsed.options) {
        exit_code = UsageError(command, parsed.error);
        return std::nullopt;
    }
    if (parsed.options->Has("help")) {
        print_help();
        exit_code = kExitOk;
        return std::nullopt;
    }
    return std::move(parsed.options);
}

std::optional<long long> ParseNumber(const std::string& text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and skips neither spaces nor a '+', so " 80" and "+80" fail.
    // It stops at the first character that doesn't fit, hence the check of `ptr` against `end`:
    // "80x" stops at 'x' and is refused. A number too large for long long comes back as an error
    // in `ec`.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        return std::nullopt;
    return value;
}

int UsageError(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "vorlisk-cli %s: %s\nTry 'vorlisk-cli %s --help'.\n", command.c_str(),
                 message.c_str(), command.c_str());
    return kExitUsage;
}

}  // namespace vorlisk::cli
