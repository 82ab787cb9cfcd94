/*
 * Turns the argument list into options and operands in one pass from left to right, and reads
 * numbers strictly. The first refusal stops the pass: error is filled, and what was gathered
 * before it stays in the result, so callers look at error first.
 */
#include "engine/command_line.h"

#include <limits>

namespace tk {

bool CommandLine::has(std::string_view name) const {
    for (const auto& o : options)
        if (o.name == name) return true;
    return false;
}

CommandLine parseCommandLine(int argc, const char* const* argv, std::span<const OptionSpec> known) {
    CommandLine out;
    auto byName = [&](std::string_view name) -> const OptionSpec* {
        for (const auto& s : known)
            if (s.name == name) return &s;
        return nullptr;
    };
    auto byLetter = [&](char letter) -> const OptionSpec* {
        // A spec whose letter is 0 has no short form and is skipped here.
        for (const auto& s : known)
            if (s.letter && s.letter == letter) return &s;
        return nullptr;
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone "-" is shorter than two characters and so counts as an operand.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            out.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const bool isLong = a[1] == '-';
        const std::size_t equals = isLong ? a.find('=') : std::string::npos;
        const std::string written = equals == std::string::npos ? a : a.substr(0, equals);
        // Letters can't be grouped: "-hV" has three characters, finds no option and is refused.
        const OptionSpec* option = isLong ? byName(std::string_view(written).substr(2))
                                        : (a.size() == 2 ? byLetter(a[1]) : nullptr);
        if (!option) {
            out.error = written + ": unknown option";
            return out;
        }
        // The long name is stored even when the letter was typed, so has() needs only the long
        // name.
        GivenOption given{std::string(option->name), "", a};
        if (equals != std::string::npos) {
            if (!option->takesValue) {
                out.error = a + ": takes no value";
                return out;
            }
            // "--seed=" gives an empty value, which is accepted here.
            given.value = a.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 >= argc) {
                out.error = a + ": needs a value";
                return out;
            }
            // The next argument is taken whatever it looks like, a leading dash or "--" included,
            // and the loop skips it.
            given.value = argv[++i];
            given.typed = a + " " + given.value;
        }
        out.options.push_back(std::move(given));
    }
    return out;
}

std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t lo, std::uint64_t hi) {
    if (text.empty()) return std::nullopt;
    std::uint64_t v = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. With v at
        // 1844674407370955161, a next digit 5 still fits and 6 is refused.
        if (v > (kMax - digit) / 10) return std::nullopt;  // beyond 64 bits
        v = v * 10 + digit;
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::string notWholeNumber(const GivenOption& option, std::uint64_t lo, std::uint64_t hi) {
    return option.typed + ": not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace tk
