// Water rounds and the notice of the first start: the table's care for how much it drinks.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "board/die.h"
#include "cards/card_panels.h"
#include "cards/open_card.h"
#include "cards/water_card.h"
#include "driver.h"
#include "engine/button.h"
#include "screens/welcome_notice.h"

namespace tk {
namespace {

// Throws on a board without squares and lets the turn pass; true when a water card shows.
bool throwOnce(test::Driver& d) {
    d.tap("dobbelsteen");
    d.frames(Die::kTurnDelay + Die::kThrowGuard + 2);
    return d.first<WaterCard>() != nullptr;
}

// With water rounds on, the twelfth turn and every twelfth after it opens the water card;
// it locks the die, books nothing and its one button goes on. Without them it never comes.
TEST(WaterRounds, EveryTwelfthTurnOpensTheWaterCard) {
    for (const bool on : {true, false}) {
        test::Driver d(3, on ? "[settings]\nwater = 1\n" : "");
        d.start();
        d.clearRing();
        const SharedState before = d.state();
        for (int turn = 1; turn <= 36; ++turn) {
            const bool water = throwOnce(d);
            EXPECT_EQ(d.state().beurten, turn);
            EXPECT_EQ(water, on && turn % 12 == 0) << "turn " << turn;
            if (!water) continue;
            EXPECT_EQ(d.first<Die>()->vast, 1) << "the die waits for the water";
            const double glass = d.state().glas[1], coins = d.state().coins[1];
            d.tap("dobbelsteen");
            d.frames(2);
            EXPECT_EQ(d.state().beurten, turn) << "no throw while the water card shows";
            d.tap(WaterOkButton::kKind);
            d.frames(1);
            EXPECT_EQ(d.first<WaterCard>(), nullptr);
            EXPECT_EQ(d.world().firstOfKind(WaterOkButton::kKind), nullptr);
            EXPECT_EQ(d.first<Die>()->vast, 0);
            EXPECT_EQ(d.state().glas[1], glass);
            EXPECT_EQ(d.state().coins[1], coins);
        }
        // Nothing booked: the glasses and coins are as the die alone left them.
        for (int seat = 1; seat <= 3; ++seat) {
            EXPECT_EQ(d.state().glas[seat], before.glas[seat]);
            EXPECT_EQ(d.state().coins[seat], before.coins[seat]);
        }
        EXPECT_EQ(d.state().waterrondes, on ? 3 : 0);
    }
}

// A card open when the twelfth turn passes comes first; the water card follows it.
TEST(WaterRounds, TheWaterCardWaitsForTheCardOnShow) {
    test::Driver d(3, "[settings]\nwater = 1\n");
    d.start();
    d.clearRing();
    for (int turn = 1; turn < 12; ++turn) ASSERT_FALSE(throwOnce(d));
    d.tap("dobbelsteen");
    openCardPanel(d.world(), CardPanelKind::question);
    d.frames(Die::kTurnDelay + 2);
    EXPECT_EQ(d.state().beurten, 12);
    EXPECT_EQ(d.first<WaterCard>(), nullptr) << "not over the question";
    d.tap("opdrachtvoltooid");
    d.frames(1);
    EXPECT_NE(d.first<WaterCard>(), nullptr);
    EXPECT_EQ(d.first<Die>()->vast, 1);
    // The saved game keeps the count, so the round is not shown twice.
    d.tap(WaterOkButton::kKind);
    d.frames(1);
    d.key(Key::back);
    d.frames(2);
    d.key(Key::back);
    d.frames(2);
    EXPECT_EQ(d.state().waterrondes, 1);
    EXPECT_EQ(d.first<WaterCard>(), nullptr);
}

Box boxOf(const Element& e) {
    const Shape s = e.shape();
    return std::holds_alternative<Box>(s) ? std::get<Box>(s) : Box{};
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The notice shows on the first start, covers no button, and once taken note of is
// stored and never shown again, also after a restart. A saved game's small new game
// button stays clear of it too.
TEST(WelcomeNotice, ShowsOnceAndCoversNoButton) {
    for (const char* ini : {"", "[pauze]\npauze = 1\n"}) {
        test::Driver d(1, ini);
        d.start(screens::kMenu);
        d.frames(2);
        const auto* plate = d.first<WelcomeNotice>();
        ASSERT_NE(plate, nullptr) << ini;
        const Box box = boxOf(*plate);
        EXPECT_GT(box.right, box.left);
        int buttons = 0;
        for (auto* b : d.world().each<Button>()) {
            if (b->kind == WelcomeOkButton::kKind) continue;
            ++buttons;
            EXPECT_FALSE(overlap(box, boxOf(*b))) << b->kind << " lies under the notice";
        }
        EXPECT_GE(buttons, 5);
        d.tap(WelcomeOkButton::kKind);
        EXPECT_EQ(d.first<WelcomeNotice>(), nullptr);
        EXPECT_NE(d.dir.read("data.ini").find("welkom = 1"), std::string::npos);
        d.tap("opties");
        d.frames(1);
        d.tap("terugnaarmenu");
        d.frames(2);
        EXPECT_EQ(d.first<WelcomeNotice>(), nullptr) << "not again on the next visit";
        d.restartProgram(screens::kMenu);
        d.frames(2);
        EXPECT_EQ(d.first<WelcomeNotice>(), nullptr) << "not again after a restart";
    }
}

}  // namespace
}  // namespace tk
