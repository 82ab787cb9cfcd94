/*
 * Walks a string one UTF-8 character at a time. The scanning functions step by the length
 * validCharAt returns, and 0 means the byte there starts no valid character. The checks stop at
 * such a byte, while shownText and cutAtCharacter pass over it alone and go on.
 */
#include "typeset/utf8.h"

namespace tk {

// The caller keeps i below s.size(): the first byte is read unchecked.
std::size_t validCharAt(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned cp;
    // C0 and C1 could only begin overlong forms, so the later overlong test needs no two-byte
    // case.
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // E0 9F BF decodes to 0x7FF, which fits in two bytes, so it is refused.
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return overlong || surrogate || cp > 0x10FFFF ? 0 : n;
}

bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = validCharAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool showsAsIs(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = validCharAt(s, i);
        const auto c = static_cast<unsigned char>(s[i]);
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F) && c != '\t' && c != '\n' && c != '\r')) return false;
        i += n;
    }
    return true;
}

std::string shownText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = validCharAt(s, i);
        const auto c = static_cast<unsigned char>(s[i]);
        // Must match the test in showsAsIs, or the two disagree.
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F) && c != '\t' && c != '\n' && c != '\r')) {
            out += kReplacementChar;
            // One byte only: E2 82 41 gives two replacements, then "A".
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string_view cutAtCharacter(std::string_view s, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < s.size()) {
        const std::size_t n = validCharAt(s, end);
        const std::size_t step = n ? n : 1;
        // With maxBytes 4, two three-byte characters are cut to 3 bytes.
        if (end + step > maxBytes) break;
        end += step;
    }
    return s.substr(0, end);
}

}  // namespace tk
