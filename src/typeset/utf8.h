#pragma once
// Strict UTF-8: what counts as one whole, valid character, and the text as it can be
// shown, with every byte that is not part of one replaced.
#include <cstddef>
#include <string>
#include <string_view>

namespace tk {

// Length of the valid UTF-8 character that starts at s[i], or 0 when the bytes there
// are not one (a stray continuation byte, a cut-off sequence, an overlong form, a
// surrogate or a value above U+10FFFF).
std::size_t validCharAt(std::string_view s, std::size_t i);

bool isValidUtf8(std::string_view s);

// The longest start of s of at most maxBytes that cuts no valid character in two.
std::string_view cutAtCharacter(std::string_view s, std::size_t maxBytes);

// U+FFFD REPLACEMENT CHARACTER.
inline constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";

// The text with each byte that is not part of a valid character, and each control
// character other than a tab or a line break, shown as U+FFFD.
std::string shownText(std::string_view s);
// Whether shownText would give s itself back.
bool showsAsIs(std::string_view s);

}  // namespace tk
