#pragma once
// Every kind of card the board opens, one row each: the square that opens it, the panel
// that shows it and its buttons, and what the simulator calls it and how long it takes
// at the table. The decks, the squares, the panels, the image checks and the simulator
// all read these rows, so a new word card is one row, its deck's texts and its art.
#include <cstddef>
#include <span>

#include "cards/decks.h"
#include "state/text_keys.h"

namespace tk {

// The buttons under an open card.
enum class CardButtons {
    outcome,  // completed and failed: book on the thrower, close the card (word cards)
    go,       // the one button that starts a minigame
};

struct CardKind {
    const char* kind;         // the panel's kind, as snapshots and scripts name it
    const char* image;        // the panel's image
    TextKey title;
    CardButtons buttons;
    // Word cards only: the deck a card is drawn from, the name the drawn text is stored
    // under, and whether the thrower is marked as the one asked (do-it and question).
    Deck deck;
    const char* textField;
    bool marksAsked;
    // The square that opens it and its image; none for the minigame card, whose square
    // is the board's one minigame square.
    const char* square;
    const char* squareImage;
    const char* tallyName;    // in the simulator's report: "do-it" is its "do-it card"
    double modelledSeconds;   // a card of this kind at the table, in the simulator's time model
};

inline constexpr CardKind kDoItCard{"opdrachten_kaart", "card_doe",  TextKey::titelopdrachtkaart, CardButtons::outcome,
                                    Deck::opdrachten,   "opdr",      true,
                                    "doe_opdracht",     "sq_doe",    "do-it",                     60};
inline constexpr CardKind kQuestionCard{"vragen_kaart",   "card_vraag", TextKey::titelvraagkaart, CardButtons::outcome,
                                        Deck::vragen,     "vrg",        true,
                                        "vraag_opdracht", "sq_vraag",   "question",               45};
inline constexpr CardKind kDrinkCard{"drink_kaart",    "card_drink", TextKey::titeldrinkkaart, CardButtons::outcome,
                                     Deck::drinken,    "drnk",       false,
                                     "drink_opdracht", "sq_drink",   "drink",                  40};
inline constexpr CardKind kMinigameCard{"minigame_kaart", "card_minigame", TextKey::titelminigamekaart, CardButtons::go,
                                        Deck::opdrachten, nullptr,         false,
                                        nullptr,          nullptr,         "minigame",                10};

// The board's kinds, in the order of CardPanelKind (open_card.h).
inline constexpr CardKind kCardKinds[] = {kDoItCard, kQuestionCard, kDrinkCard, kMinigameCard};

}  // namespace tk
