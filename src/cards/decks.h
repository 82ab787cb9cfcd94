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
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include <vector>

#include "engine/random.h"
#include "state/card_kinds.h"
#include "state/card_packs.h"
#include "state/house_pack.h"

namespace tk {

inline constexpr std::string_view kNameMarker = "{naam}";
inline constexpr std::string_view kNumberMarker = "{getal}";
inline constexpr std::string_view kOperatorMarker = "{op}";
// Another player in play than the card's own, the same one at every place of one card.
// House cards may write it in any language's word.
inline constexpr std::string_view kOtherMarker = "{ander}";
inline constexpr std::string_view kOtherMarkerEnglish = "{other}";
inline constexpr std::string_view kOtherMarkerGerman = "{andere}";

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
// The house cards of a deck are of the same kind.
constexpr HouseKind houseKindOf(Deck deck) { return deck; }

// A draw with the group's own cards. In "mixed" the card is picked uniformly among the
// deck's built-in texts of the language in force and the house cards of the deck's kind
// in that language or in any; in "house" among those house cards only, or from the
// built-in deck when there is none. Without such house cards, and in "builtin", the draw
// is drawCard's, random number for random number. A house card's {naam} and {name}
// become the name; nothing else in it is filled in.
struct DrawnCard {
    std::string text;
    bool house = false;  // a house card, not a built-in text
    int pack = 0;        // a built-in text's pack (CardPack), for the simulator's counts
};
DrawnCard drawCard(Deck deck, double taal, const std::string& name, Random& rng, const HousePack& house);

// text with every {naam} and {name} replaced by name, in one pass, and every {ander},
// {other} and {andere} by other.
std::string fillHouseCard(std::string_view text, const std::string& name, const std::string& other = {});

// Who a card can name: its own player and the other players in play, one of whom
// {ander} names (picked only when the card holds it).
struct CardNames {
    std::string player;
    std::vector<std::string> others;
};

// The cards a draw of the deck's kind takes from: the decks of the packs in play in the
// language in force (in the order klassiek, feest, zacht) and the house cards as their
// mode says (as the draw with house cards above). `dealt` names them, so a deal made
// from other cards is known.
struct CardsInPlay {
    std::array<std::size_t, kCardPackCount> packSize{};  // 0 for a pack not in play
    std::size_t house = 0;                               // house cards in play
    std::string dealt;
    std::size_t size() const;
};
CardsInPlay cardsInPlay(Deck deck, double taal, const PackChoice& packs, const HousePack& house);

// The next card of the deck's kind: the deal goes on where it stands and is dealt anew,
// shuffled, when it is through or was made from other cards than those in play now; a
// new deal never starts with the card drawn last. Markers are filled as drawCard fills
// them, {ander} with one of names.others.
DrawnCard drawNextCard(Deck deck, double taal, const PackChoice& packs, const HousePack& house, KindDeal& deal,
                       const CardNames& names, Random& rng);

}  // namespace tk
