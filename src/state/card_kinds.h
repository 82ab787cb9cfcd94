#pragma once
// Every kind of card the board opens, one row each: the square that opens it, the panel
// that shows it and its buttons, its deck in every pack, its texts, its sound, and what
// the simulator calls it and how long it takes at the table. The decks and the catalogs,
// the house cards, the draw order, the tallies and stats, the squares, the panels, the
// achievements and house-cards screens, the board's sounds and the simulator all read
// these rows, so a new word card is one row (and its name in Deck), its deck's texts in
// the catalogs and its art.
#include <array>
#include <cstddef>
#include <string_view>

#include "cues/sound_cues.h"
#include "state/text_keys.h"

namespace tk {

// The packs the built-in decks come in, each with a deck of every word-card kind.
enum class CardPack { klassiek, feest, zacht };
inline constexpr int kCardPackCount = 3;
inline constexpr std::array<std::string_view, kCardPackCount> kCardPackNames = {"klassiek", "feest", "zacht"};

// The decks of the word cards, in the order of their rows in kCardKinds.
enum class Deck { opdrachten, vragen, drinken };

// The buttons under an open card.
enum class CardButtons {
    outcome,  // completed and failed: book on the thrower, close the card (word cards)
    go,       // the one button that starts a minigame
};

struct CardKind {
    const char* kind;         // the panel's kind, as snapshots, scripts, tallies and stats name it
    const char* image;        // the panel's image
    TextKey title;
    CardButtons buttons;
    // Word cards only: the deck a card is drawn from, the name the drawn text is stored
    // under, and whether the thrower is marked as the one asked (do-it and question).
    Deck deck = Deck::opdrachten;
    const char* textField = nullptr;
    bool marksAsked = false;
    // A word card's deck by name: the house cards' kind, the draw order's key and, after
    // the pack's name for every pack but the classic one, its place in the catalogs
    // ("opdrachten", "feest.opdrachten"); nullptr for a card without a deck of its own.
    const char* deckName = nullptr;
    std::array<std::size_t, kCardPackCount> deckSizes{};  // the entries of its deck in each pack
    HallText hallName = HallText::count;    // its short name in a row of stats
    HouseText houseTab = HouseText::kCount;  // its tab on the house-cards screen
    // The square that opens it and its image, and the placeholder's roll of 1 to 6 that
    // becomes that square; none for the minigame card, whose square is the board's one
    // minigame square.
    const char* square = nullptr;
    const char* squareImage = nullptr;
    int roll = 0;
    Cue cue = Cue::cardDoIt;  // sounded when the card opens
    const char* tallyName;    // in the simulator's report: "do-it" is its "do-it card"
    double modelledSeconds;   // a card of this kind at the table, in the simulator's time model
};

inline constexpr CardKind kDoItCard{
    .kind = "opdrachten_kaart", .image = "card_doe", .title = TextKey::titelopdrachtkaart, .buttons = CardButtons::outcome,
    .deck = Deck::opdrachten, .textField = "opdr", .marksAsked = true, .deckName = "opdrachten", .deckSizes = {15, 40, 30},
    .hallName = HallText::dareCards, .houseTab = HouseText::doIt, .square = "doe_opdracht", .squareImage = "sq_doe",
    .roll = 3, .cue = Cue::cardDoIt, .tallyName = "do-it", .modelledSeconds = 60};
inline constexpr CardKind kQuestionCard{
    .kind = "vragen_kaart", .image = "card_vraag", .title = TextKey::titelvraagkaart, .buttons = CardButtons::outcome,
    .deck = Deck::vragen, .textField = "vrg", .marksAsked = true, .deckName = "vragen", .deckSizes = {10, 40, 30},
    .hallName = HallText::questionCards, .houseTab = HouseText::questions, .square = "vraag_opdracht",
    .squareImage = "sq_vraag", .roll = 2, .cue = Cue::cardQuestion, .tallyName = "question", .modelledSeconds = 45};
// Nobody in particular is asked a drink card: it does not mark the thrower.
inline constexpr CardKind kDrinkCard{
    .kind = "drink_kaart", .image = "card_drink", .title = TextKey::titeldrinkkaart, .buttons = CardButtons::outcome,
    .deck = Deck::drinken, .textField = "drnk", .deckName = "drinken", .deckSizes = {12, 30, 20},
    .hallName = HallText::drinkCards, .houseTab = HouseText::drinks, .square = "drink_opdracht", .squareImage = "sq_drink",
    .roll = 4, .cue = Cue::cardDrink, .tallyName = "drink", .modelledSeconds = 40};
inline constexpr CardKind kMinigameCard{
    .kind = "minigame_kaart", .image = "card_minigame", .title = TextKey::titelminigamekaart, .buttons = CardButtons::go,
    .cue = Cue::cardMinigame, .tallyName = "minigame", .modelledSeconds = 10};

// The board's kinds, in the order of CardPanelKind (cards/open_card.h): the word cards
// first, in the order of Deck.
inline constexpr CardKind kCardKinds[] = {kDoItCard, kQuestionCard, kDrinkCard, kMinigameCard};

// The kinds with a deck of their own: the first rows, one for each name of Deck.
inline constexpr int kDeckCount = [] {
    int n = 0;
    while (n < static_cast<int>(std::size(kCardKinds)) && kCardKinds[n].deckName) ++n;
    return n;
}();
constexpr const CardKind& wordKind(Deck deck) { return kCardKinds[static_cast<std::size_t>(deck)]; }
constexpr const CardKind& wordKind(int deck) { return kCardKinds[static_cast<std::size_t>(deck)]; }

// The same name of every word kind, in the order of the decks.
template <class Pick>
constexpr std::array<std::string_view, kDeckCount> wordKindNames(Pick pick) {
    std::array<std::string_view, kDeckCount> out{};
    for (int k = 0; k < kDeckCount; ++k) out[static_cast<std::size_t>(k)] = pick(wordKind(k));
    return out;
}

// What the compiler holds the rows to: the decks first and in their order, none after
// them, each with its square and its texts, and no two squares on one roll.
inline constexpr bool kCardKindsInOrder = [] {
    for (int k = 0; k < static_cast<int>(std::size(kCardKinds)); ++k) {
        const CardKind& row = kCardKinds[k];
        if ((row.deckName != nullptr) != (k < kDeckCount)) return false;
        // 1 is the minigame square's roll and 5 the break's.
        if (row.roll != 0 && (row.roll < 2 || row.roll > 6 || row.roll == 5)) return false;
        for (int j = 0; j < k; ++j)
            if (row.roll != 0 && kCardKinds[j].roll == row.roll) return false;
        if (k >= kDeckCount) continue;
        if (row.deck != static_cast<Deck>(k) || !row.textField || !row.square) return false;
        if (row.hallName == HallText::count || row.houseTab == HouseText::kCount) return false;
    }
    return true;
}();
static_assert(kCardKindsInOrder, "the word kinds come first, in the order of Deck, each with its square and texts, "
                                 "and each roll makes one square");
static_assert(kDeckCount == static_cast<int>(Deck::drinken) + 1, "every name of Deck has its row");

}  // namespace tk
