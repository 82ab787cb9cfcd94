#pragma once
// The three card decks of the board: do-it dares, questions and drink tasks, in every
// language of the catalogs (assets/lang). The decks of all languages run parallel, entry
// for entry.
//
// Raw entries hold markers that a drawn card fills in:
//   {naam}   the player's name, inserted verbatim
//   {getal}  a fresh number in [0, 10), written by twoDecimals
//   {op}     one of "+", "x", "/", "-"
// Markers occur only in do-it entry 10 ({naam} twice), question entry 1 ({naam}),
// question entry 8 ({getal} {op} {getal}), drink entry 3 ({naam}) and drink entry 11
// ({getal}); entries are counted from zero.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/random.h"
#include "state/house_pack.h"

namespace tk {

enum class Deck { opdrachten, vragen, drinken };

inline constexpr std::string_view kNameMarker = "{naam}";
inline constexpr std::string_view kNumberMarker = "{getal}";
inline constexpr std::string_view kOperatorMarker = "{op}";

std::size_t deckSize(Deck deck);

// The raw entry with its markers. language 2 is English, 3 German, anything else Dutch.
// An index past the end gives an empty view.
std::string_view deckEntry(Deck deck, int language, std::size_t index);

// v with exactly two decimals after a point, never locale-dependent. The value is
// taken as its shortest decimal form (the digits that read back as the same double,
// so 3.005 counts as 3.005 and not as 3.00499...) and that decimal is rounded half
// away from zero: 0.004 -> "0.00", 3.005 -> "3.01", 9.999 -> "10.00", -2.675 -> "-2.68".
// A result of zero never carries a minus sign; NaN and infinities give "0.00".
std::string twoDecimals(double v);

// A uniformly chosen card of the deck with every marker filled in. Markers are filled
// in reading order, each number with its own rng.realBelow(10.0). taal 1 is Dutch,
// 2 English, 3 German (within 1e-5); any other value gives Dutch.
std::string drawCard(Deck deck, double taal, const std::string& name, Random& rng);

// The language whose built-in texts a draw shows: 2 for English, 3 for German, 1 (Dutch)
// for any other value.
int deckLanguage(double taal);
HouseKind houseKindOf(Deck deck);

// A draw with the group's own cards. In "mixed" the card is picked uniformly among the
// deck's built-in texts of the language in force and the house cards of the deck's kind
// in that language or in any; in "house" among those house cards only, or from the
// built-in deck when there is none. Without such house cards, and in "builtin", the draw
// is drawCard's, random number for random number. A house card's {naam} and {name}
// become the name; nothing else in it is filled in.
struct DrawnCard {
    std::string text;
    bool house = false;  // a house card, not a built-in text
};
DrawnCard drawCard(Deck deck, double taal, const std::string& name, Random& rng, const HousePack& house);

// text with every {naam} and {name} replaced by name, in one pass.
std::string fillHouseCard(std::string_view text, const std::string& name);

}  // namespace tk
