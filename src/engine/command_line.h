#pragma once
// The programs' command lines, read the GNU way: long options as `--name value` or
// `--name=value`, a letter for the common ones (`-h`, `-V`), `--` ending the options
// (what follows is taken as it stands), and numbers that are whole decimals in their
// range with nothing before or after them. Each refusal names what was typed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// One option a program takes: its long name without the dashes, the letter that stands
// for it (0: none), and whether it takes a value.
struct OptionSpec {
    std::string_view name;
    char letter = 0;
    bool takesValue = false;
};

// One option as given: its long name, its value, and how it was typed, for messages
// ("--seed 12a", "--seed=12a", "-V").
struct GivenOption {
    std::string name;
    std::string value;
    std::string typed;
};

struct CommandLine {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> operands;  // what is not an option (a lone "-" is one)
    std::string error;                  // "--bogus: unknown option"; empty when all is well
    bool has(std::string_view name) const;
};

CommandLine parseCommandLine(int argc, const char* const* argv, std::span<const OptionSpec> known);

// A whole decimal number from lo to hi: digits only, no sign, blank or anything after.
std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t lo, std::uint64_t hi);
// The refusal of such a number: "--seed 12a: not a whole number from 0 to 100".
std::string notWholeNumber(const GivenOption& option, std::uint64_t lo, std::uint64_t hi);

}  // namespace tk
