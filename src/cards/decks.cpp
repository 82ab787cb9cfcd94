#include "cards/decks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/catalog.h"

namespace tk {

namespace {

// The deck of a language from its catalog; a number without one gives Dutch, so a broken
// or unknown language setting still shows a readable card.
const std::vector<std::string>& entries(Deck deck, double taal) {
    const Catalog& c = catalogOr(taal, 1);
    switch (deck) {
        case Deck::opdrachten: return c.opdrachten;
        case Deck::vragen: return c.vragen;
        case Deck::drinken: break;
    }
    return c.drinken;
}

bool startsWith(std::string_view text, std::size_t at, std::string_view marker) {
    return text.substr(at, marker.size()) == marker;
}

}  // namespace

std::size_t deckSize(Deck deck) { return entries(deck, 1).size(); }

std::string_view deckEntry(Deck deck, int language, std::size_t index) {
    const auto& list = entries(deck, language);
    return index < list.size() ? std::string_view(list[index]) : std::string_view{};
}

std::string twoDecimals(double v) {
    if (!std::isfinite(v)) return "0.00";
    // Shortest fixed form of the magnitude, e.g. "3.005" or "0.0049999999999999".
    char buf[700];
#if defined(__cpp_lib_to_chars)
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    std::string digits(buf, res.ptr);
#else
    // The browser build's library has no to_chars for doubles: the fewest decimals that
    // read back as the same number give the same digits.
    std::string digits;
    for (int decimals = 0; decimals <= 340; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
        digits = buf;
        if (std::strtod(buf, nullptr) == std::fabs(v)) break;
    }
#endif
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : digits.substr(point + 1);
    frac.resize(std::max<std::size_t>(frac.size(), 3), '0');
    // The digit after the hundredths decides: 5 or more rounds the magnitude up.
    std::string kept = whole + frac.substr(0, 2);
    if (frac[2] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) kept.insert(kept.begin(), '1');
        else ++kept[i - 1];
    }
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = (v < 0 && !zero) ? "-" : "";
    out += kept.substr(0, kept.size() - 2);
    out += '.';
    out += kept.substr(kept.size() - 2);
    return out;
}

std::string drawCard(Deck deck, double taal, const std::string& name, Random& rng) {
    const auto& list = entries(deck, taal);
    const auto index = static_cast<std::size_t>(rng.intIn(0, static_cast<int>(list.size()) - 1));
    const std::string_view text = list[index];

    // One pass over the entry, so a name that looks like a marker stays as it is.
    std::string out;
    out.reserve(text.size() + 2 * name.size());
    for (std::size_t i = 0; i < text.size();) {
        if (startsWith(text, i, kNameMarker)) {
            out += name;
            i += kNameMarker.size();
        } else if (startsWith(text, i, kNumberMarker)) {
            out += twoDecimals(rng.realBelow(10.0));
            i += kNumberMarker.size();
        } else if (startsWith(text, i, kOperatorMarker)) {
            out += rng.pick<std::string_view>({"+", "x", "/", "-"});
            i += kOperatorMarker.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace tk
