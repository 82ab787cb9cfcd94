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

namespace {

// The built-in entry `index` of the deck with its markers filled.
std::string fillEntry(Deck deck, int language, std::size_t index, const std::string& name, Random& rng) {
    const std::string_view text = entries(deck, language)[index];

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

}  // namespace

int deckLanguage(double taal) {
    // A number without a catalog gives Dutch, so a broken or unknown language setting
    // still shows a readable card.
    const Catalog* c = catalogFor(taal);
    return c ? static_cast<int>(std::lround(c->taal)) : 1;
}

HouseKind houseKindOf(Deck deck) {
    switch (deck) {
        case Deck::opdrachten: return HouseKind::opdrachten;
        case Deck::vragen: return HouseKind::vragen;
        case Deck::drinken: return HouseKind::drinken;
    }
    return HouseKind::opdrachten;
}

std::string drawCard(Deck deck, double taal, const std::string& name, Random& rng) {
    const int language = deckLanguage(taal);
    const auto size = static_cast<int>(entries(deck, language).size());
    return fillEntry(deck, language, static_cast<std::size_t>(rng.intIn(0, size - 1)), name, rng);
}

std::string fillHouseCard(std::string_view text, const std::string& name) {
    static constexpr std::string_view kEnglishNameMarker = "{name}";
    std::string out;
    out.reserve(text.size() + 2 * name.size());
    for (std::size_t i = 0; i < text.size();) {
        if (startsWith(text, i, kNameMarker)) {
            out += name;
            i += kNameMarker.size();
        } else if (startsWith(text, i, kEnglishNameMarker)) {
            out += name;
            i += kEnglishNameMarker.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

DrawnCard drawCard(Deck deck, double taal, const std::string& name, Random& rng, const HousePack& house) {
    if (house.mode == HouseMode::builtin || house.cards.empty()) return {drawCard(deck, taal, name, rng), false};
    const int language = deckLanguage(taal);
    const HouseKind kind = houseKindOf(deck);
    // The house cards in play, by their place in the pack: no list is made per draw.
    const auto inPlay = [&](const HouseCard& c) { return c.kind == kind && (c.taal == 0 || c.taal == language); };
    const int own = static_cast<int>(std::count_if(house.cards.begin(), house.cards.end(), inPlay));
    if (own == 0) return {drawCard(deck, taal, name, rng), false};
    const int builtIn = house.mode == HouseMode::mixed ? static_cast<int>(deckSize(deck)) : 0;
    const int pick = rng.intIn(0, builtIn + own - 1);
    if (pick < builtIn) return {fillEntry(deck, language, static_cast<std::size_t>(pick), name, rng), false};
    int left = pick - builtIn;
    for (const auto& c : house.cards)
        if (inPlay(c) && left-- == 0) return {fillHouseCard(c.text, name), true};
    return {};
}

}  // namespace tk
