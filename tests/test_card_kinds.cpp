// A card kind is one row: a kind the game does not have, given as a row of its own, opens
// from its square, shows its panel with a card of its deck, books its outcome and is
// counted and timed by the simulator's tally, with nothing else written for it.
#include <gtest/gtest.h>

#include <iterator>

#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/squares.h"
#include "cards/card_panels.h"
#include "cards/decks.h"
#include "cards/open_card.h"
#include "driver.h"
#include "sim/tally.h"
#include "state/snapshot.h"

namespace tk {
namespace {

// A toast: drawn from the drink deck, with its own square, panel and stored field.
constexpr CardKind kToastCard{.kind = "toast_kaart", .image = "card_drink", .title = TextKey::titeldrinkkaart,
                              .buttons = CardButtons::outcome, .deck = Deck::drinken, .textField = "tst", .marksAsked = true,
                              .square = "toast_opdracht", .squareImage = "sq_drink", .tallyName = "toast",
                              .modelledSeconds = 25};
constexpr CardKind kKindsWithToast[] = {kDoItCard, kQuestionCard, kDrinkCard, kMinigameCard, kToastCard};

TEST(CardKinds, AKindOfOneRowPlaysFromItsSquareToTheSimulatorsTally) {
    test::Driver d(3);
    d.start();
    d.frames(1);
    for (auto* s : d.world().each<Square>()) d.world().remove(*s);
    defineCardKind(d.world(), kToastCard);
    defineCardSquare(d.world(), kToastCard);
    sim::GameTally tally(kKindsWithToast);
    tally.begin(*d.game, 3, 2, nullptr);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            d.frames(1);
            tally.afterFrame(*d.game);
        }
    };

    // The square: a pawn that arrives on it opens the card.
    Element* square = d.world().createKind(kToastCard.square, ring::cellX(3), ring::cellY(9));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->image, "sq_drink");
    Pawn* pawn = d.first<Pawn>();
    pawn->SpaceX = 3;
    pawn->SpaceY = 9;
    pawn->placeOnCell();
    run(1);

    // The panel: its image, title and a card of its deck; the die is locked and the
    // thrower is the one asked.
    auto* panel = dynamic_cast<WordCardPanel*>(d.world().firstOfKind("toast_kaart"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->image, "card_drink");
    EXPECT_EQ(cardKindOf(*panel), &kToastCard);
    bool fromItsDeck = false;
    for (std::size_t i = 0; i < deckSize(Deck::drinken); ++i) {
        const std::string_view entry = deckEntry(Deck::drinken, 1, i);
        fromItsDeck |= !panel->text.empty() && panel->text.rfind(entry.substr(0, entry.find('{')), 0) == 0;
    }
    EXPECT_TRUE(fromItsDeck) << panel->text;
    EXPECT_EQ(d.first<Die>()->vast, 1);
    EXPECT_EQ(d.state().vraag, d.state().beurt);
    EXPECT_NE(snapshotText(d.world()).find("\"tst\""), std::string::npos) << "the text is kept under its own field";

    // The outcome: completed gives the seat before the turn a coin and closes the card.
    const int seat = d.state().seatBefore();
    ASSERT_GT(seat, 0);
    const double coins = d.state().coins[seat];
    d.tap(CompletedButton::kKind);
    run(2);
    EXPECT_EQ(d.state().coins[seat], coins + 1);
    EXPECT_EQ(d.world().firstOfKind("toast_kaart"), nullptr);
    EXPECT_EQ(d.first<Die>()->vast, 0);

    // The tally: one card of the new kind, timed by its row.
    const sim::GameResult r = tally.result(sim::TimeModel{});
    ASSERT_EQ(r.cards[0].size(), std::size(kKindsWithToast));
    EXPECT_EQ(r.cards[0][4], 1);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(r.cards[0][k], 0) << kKindsWithToast[k].tallyName;
    EXPECT_EQ(r.throws, 0);
    EXPECT_EQ(r.seconds, 25);
}

}  // namespace
}  // namespace tk
