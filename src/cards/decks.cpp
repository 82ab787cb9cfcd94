#include "cards/decks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "text/catalog.h"

namespace tk {

namespace {

// The deck of a language from its catalog; a number without one gives Dutch, so a broken
// or unknown language setting still shows a readable card.
const std::vector<std::string>& entries(Deck deck, double taal) {
    return catalogOr(taal, 1).deck(static_cast<int>(CardPack::klassiek), static_cast<int>(deck));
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

// A built-in text with its markers filled. {ander} names other, picked by the caller.
std::string fillText(std::string_view text, const std::string& name, const std::string& other, Random& rng) {
    // One pass over the entry, so a name that looks like a marker stays as it is.
    std::string out;
    out.reserve(text.size() + 2 * name.size());
    for (std::size_t i = 0; i < text.size();) {
        if (startsWith(text, i, kNameMarker)) {
            out += name;
            i += kNameMarker.size();
        } else if (startsWith(text, i, kOtherMarker)) {
            out += other;
            i += kOtherMarker.size();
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

// The built-in entry `index` of the deck with its markers filled.
std::string fillEntry(Deck deck, int language, std::size_t index, const std::string& name, Random& rng) {
    return fillText(entries(deck, language)[index], name, std::string(), rng);
}

}  // namespace

int deckLanguage(double taal) {
    // A number without a catalog gives Dutch, so a broken or unknown language setting
    // still shows a readable card.
    const Catalog* c = catalogFor(taal);
    return c ? static_cast<int>(std::lround(c->taal)) : 1;
}

std::string drawCard(Deck deck, double taal, const std::string& name, Random& rng) {
    const int language = deckLanguage(taal);
    const auto size = static_cast<int>(entries(deck, language).size());
    return fillEntry(deck, language, static_cast<std::size_t>(rng.intIn(0, size - 1)), name, rng);
}

std::string fillHouseCard(std::string_view text, const std::string& name, const std::string& other) {
    static constexpr std::string_view kEnglishNameMarker = "{name}";
    std::string out;
    out.reserve(text.size() + 2 * name.size());
    for (std::size_t i = 0; i < text.size();) {
        bool filled = false;
        for (const auto& [marker, value] : {std::pair{kNameMarker, &name}, std::pair{kEnglishNameMarker, &name},
                                            std::pair{kOtherMarker, &other}, std::pair{kOtherMarkerEnglish, &other},
                                            std::pair{kOtherMarkerGerman, &other}})
            if (startsWith(text, i, marker)) {
                out += *value;
                i += marker.size();
                filled = true;
                break;
            }
        if (!filled) out += text[i++];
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

namespace {

bool houseCardInPlay(const HouseCard& c, HouseKind kind, int language) {
    return c.kind == kind && (c.taal == 0 || c.taal == language);
}

// FNV-1a over the house cards in play, so an edited card is a new deal.
std::uint64_t houseHash(const HousePack& house, HouseKind kind, int language) {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& c : house.cards)
        if (houseCardInPlay(c, kind, language)) {
            for (unsigned char ch : c.text) h = (h ^ ch) * 1099511628211ull;
            h = (h ^ 0xffu) * 1099511628211ull;
        }
    return h;
}

bool holds(std::string_view text, std::string_view marker) { return text.find(marker) != std::string_view::npos; }

}  // namespace

std::size_t CardsInPlay::size() const {
    std::size_t n = house;
    for (auto p : packSize) n += p;
    return n;
}

CardsInPlay cardsInPlay(Deck deck, double taal, const PackChoice& packs, const HousePack& house) {
    CardsInPlay in;
    const int language = deckLanguage(taal);
    const HouseKind kind = houseKindOf(deck);
    const int k = static_cast<int>(deck);
    if (house.mode != HouseMode::builtin)
        in.house = static_cast<std::size_t>(std::count_if(house.cards.begin(), house.cards.end(), [&](const HouseCard& c) {
            return houseCardInPlay(c, kind, language);
        }));
    // "house" plays the house cards alone where the kind has some.
    const bool builtIn = house.mode != HouseMode::house || in.house == 0;
    const Catalog& c = catalogOr(language, 1);
    for (int p = 0; p < kCardPackCount; ++p)
        if (builtIn && packs.on[static_cast<std::size_t>(p)]) in.packSize[static_cast<std::size_t>(p)] = c.deck(p, k).size();
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d:%s:%zu:%016llx", language, packChoiceName(packs).c_str(), in.house,
                  static_cast<unsigned long long>(in.house ? houseHash(house, kind, language) : 0));
    in.dealt = buf;
    return in;
}

DrawnCard drawNextCard(Deck deck, double taal, const PackChoice& packs, const HousePack& house, KindDeal& deal,
                       const CardNames& names, Random& rng) {
    const CardsInPlay in = cardsInPlay(deck, taal, packs, house);
    const int n = static_cast<int>(in.size());
    if (n == 0) return {};
    // A deal made from other cards, or one a hand-edited file left out of range, starts over.
    bool fits = deal.dealt == in.dealt;
    for (int p : deal.left) fits = fits && p >= 0 && p < n;
    if (!fits) {
        deal.left.clear();
        deal.last = -1;
    }
    if (deal.left.empty()) {
        // Fisher-Yates: every order equally likely. The next card is taken from the back.
        deal.left.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) deal.left[static_cast<std::size_t>(i)] = i;
        for (int i = n - 1; i > 0; --i) std::swap(deal.left[static_cast<std::size_t>(i)], deal.left[static_cast<std::size_t>(rng.intIn(0, i))]);
        if (n > 1 && deal.left.back() == deal.last) std::swap(deal.left.back(), deal.left.front());
        deal.dealt = in.dealt;
    }
    const int place = deal.left.back();
    deal.left.pop_back();
    deal.last = place;

    const auto pickOther = [&](std::string_view text) {
        if (names.others.empty() || !(holds(text, kOtherMarker) || holds(text, kOtherMarkerEnglish) ||
                                      holds(text, kOtherMarkerGerman)))
            return names.others.empty() ? names.player : std::string();
        return names.others[static_cast<std::size_t>(rng.intIn(0, static_cast<int>(names.others.size()) - 1))];
    };
    const int language = deckLanguage(taal);
    std::size_t at = static_cast<std::size_t>(place);
    const Catalog& c = catalogOr(language, 1);
    for (int p = 0; p < kCardPackCount; ++p) {
        const std::size_t size = in.packSize[static_cast<std::size_t>(p)];
        if (at < size) {
            const std::string& text = c.deck(p, static_cast<int>(deck))[at];
            const std::string other = pickOther(text);
            return {fillText(text, names.player, other, rng), false, p};
        }
        at -= size;
    }
    const HouseKind kind = houseKindOf(deck);
    for (const auto& card : house.cards)
        if (houseCardInPlay(card, kind, language) && at-- == 0) {
            const std::string other = pickOther(card.text);
            return {fillHouseCard(card.text, names.player, other), true, -1};
        }
    return {};
}

}  // namespace tk
