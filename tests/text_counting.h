#pragma once
// Counting inside texts, for the tests of the tables and decks.
#include <cstddef>
#include <string_view>

namespace tk::test {

// How often needle stands in haystack, not overlapping.
inline std::size_t count(std::string_view haystack, std::string_view needle) {
    std::size_t n = 0;
    for (auto at = haystack.find(needle); at != std::string_view::npos; at = haystack.find(needle, at + needle.size()))
        ++n;
    return n;
}

}  // namespace tk::test
