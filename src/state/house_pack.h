#pragma once
// The group's own cards, "kaarten.json" beside "data.ini": dares, questions and drink
// tasks that the players wrote themselves, and how they mix with the built-in decks.
//
// The file, in this order of fields:
//   {"format": "tapkeizer-cards", "version": 1, "mode": "builtin" | "mixed" | "house",
//    "cards": [{"kind": "opdrachten" | "vragen" | "drinken", "taal": 0 | 1 | 2 | 3,
//               "text": "..."}]}
// taal 0 is any language, otherwise a language code of the game (maxHouseLanguage). At most 500 cards, each
// a text of 1 to 280 bytes of UTF-8 without control characters (U+0000-U+001F and
// U+007F-U+009F); "#" breaks a line and {naam} or {name} stands for the card's player.
// The version goes up with every change an older program could not read.
//
// A file is taken whole or not at all: a missing file is no house cards, and a damaged,
// foreign or newer one is set aside whole (kaarten.json.damaged-XXXXXX) and the game
// plays on the built-in decks.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/storage.h"
#include "state/card_kinds.h"

namespace tk {

inline constexpr const char* kHouseCardsFileName = "kaarten.json";
inline constexpr int kHouseCardsVersion = 1;
inline constexpr std::size_t kMaxHouseCards = 500;
inline constexpr std::size_t kMaxHouseCardBytes = 280;
// The highest language code a card may carry: that of the game's catalogs (3, German,
// for the built-in ones). The catalogs tell it as they are loaded or one is added
// (text/catalog.h); a card of a number above it is refused.
inline constexpr int kMaxHouseLanguage = 3;
int maxHouseLanguage();
void allowHouseLanguagesUpTo(int taal);

// The kinds of house card: one for each deck, named as the deck's row names it.
using HouseKind = Deck;
inline constexpr int kHouseKindCount = kDeckCount;
std::string_view houseKindName(HouseKind kind);

// builtin: the built-in decks only; mixed: the house cards drawn among the built-in
// texts; house: the house cards only, the built-in deck where a kind has none.
enum class HouseMode { builtin, mixed, house };
std::string_view houseModeName(HouseMode mode);

struct HouseCard {
    HouseKind kind = HouseKind::opdrachten;
    int taal = 0;  // 0 any language
    std::string text;
    bool operator==(const HouseCard&) const = default;
};

struct HousePack {
    HouseMode mode = HouseMode::builtin;
    std::vector<HouseCard> cards;
    bool operator==(const HousePack&) const = default;
};

// Why text cannot be a card's text, or empty when it can.
std::string houseCardProblem(std::string_view text);

// The pack as the file holds it.
std::string houseCardsText(const HousePack& pack);
// The pack in text, checked whole: a pack, or nothing and error says why.
std::optional<HousePack> parseHouseCards(std::string_view text, std::string& error);

// Adds the cards of `from` that `into` does not hold yet, in their order, keeping into's
// mode. Gives how many were added, or -1 when the sum would pass the limit of cards, and
// then into is left as it was.
int mergeHouseCards(HousePack& into, const HousePack& from);

// One program's changes, from the pack `before` to the pack `after`, made on the pack
// `onDisk` that another program may have changed meanwhile. A card is known by what it
// is (kind, language and text), so an edit is the old card gone and the new one there:
// the cards this program added are added, those it took away (deleted, or edited into
// another) are taken away where they still are, and every other card on disk stays. The
// mode is this program's where it set one, otherwise the one on disk. The cards come in
// after's order, those only the other program knows at the end.
HousePack mergeHouseChanges(const HousePack& onDisk, const HousePack& before, const HousePack& after);

// The pack the game plays with, as it was read from the data folder.
struct HouseCards {
    HousePack pack;
    // The pack as the file held it when this program last read or wrote it: what was
    // changed since is this program's own, to be merged into the file (see storeHouseCards).
    HousePack stored;
    // Set when the file could not be taken (damaged, foreign, newer or unreadable): what
    // became of it, for the house-cards screen to say once.
    std::string notice;
    std::string setAsideAs;  // where a damaged file was put, empty otherwise
    // False while the file there could not be read at all (not a regular file, no
    // permission): then it is left alone and never written over.
    bool writable = true;
    // A pack a link brought in, waiting for the house-cards screen to ask about it.
    std::optional<HousePack> offer;
};

// Reads "kaarten.json" from the storage's folder. A damaged file is set aside and a
// fresh, empty one written in its place (both made durable through storage), so the
// next start finds a clean file and the damaged one is still there to look at.
HouseCards loadHouseCards(Storage& storage);

// Stores this program's changes in the data folder's "kaarten.json", whole or not at all:
// under the folder's lock (storage/folder_lock.h) the file is read again and the changes
// made since cards.stored are merged into what it holds now (mergeHouseChanges), so two
// programs on one folder never lose each other's cards. Then cards.pack and cards.stored
// are the merged pack. Gives the storage ticket, or 0 and error says why, and then cards
// is left as it was: no lock, a file that cannot be read or is damaged now, or a merge
// that would hold more than kMaxHouseCards.
int storeHouseCards(Storage& storage, HouseCards& cards, std::string& error);

}  // namespace tk
