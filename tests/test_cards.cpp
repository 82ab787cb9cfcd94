// The card panels: who an outcome is booked on, the asked player, the die lock, the
// picked name and the drawn text, the minigame card's button, and the card's face.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "board/die.h"
#include "board/pawn.h"
#include "board/squares.h"
#include "cards/card_panels.h"
#include "cards/open_card.h"
#include "driver.h"
#include "recording_canvas.h"
#include "draw/canvas.h"

namespace tk {
namespace {

// A board without squares, so a throw walks the pawn and opens nothing.
struct CardTable : ::testing::Test {
    test::Driver d{3};
    void SetUp() override {
        // The squares go only after a first frame has run on the started board, and one more frame
        // follows the removal, so each test body begins with a board that has settled without
        // them.
        d.start();
        d.frames(1);
        for (auto* s : d.world().each<Square>()) d.world().remove(*s);
        d.frames(1);
    }
    SharedState& s() { return d.state(); }
    // Opening takes effect within the call: tests read the asked player, the die's lock and the
    // panel right after it, with no frame in between.
    void open(CardPanelKind kind) { openCardPanel(d.world(), kind); }
    std::size_t count(const char* kind) { return d.world().ofKind(kind).size(); }
    Die* die() { return d.first<Die>(); }
    Pawn* pawn(int seat) {
        for (auto* p : d.world().each<Pawn>())
            if (p->seat == seat) return p;
        return nullptr;
    }
    // Steps walked from the start cell at column 0, row 9. The sum holds for the first 18 steps,
    // along the bottom and up the right side: 11 steps end at column 9, row 7, giving 9 + 2. Past
    // the top right corner the column falls again and the sum with it. The seat must have a pawn,
    // as the pointer is used unchecked.
    int steps(int seat) { return pawn(seat)->SpaceX + (9 - pawn(seat)->SpaceY); }
    // The card text of the open word card.
    std::string cardText() {
        auto* p = d.first<WordCardPanel>();
        return p ? p->text : "";
    }
    // Closes whatever card shows with its first button.
    void close() {
        // Closing has the button's full effect: a word card books a coin on the seat before the
        // turn, and the go button can leave the board for a minigame. Callers that loop over kinds
        // therefore put the minigame card last.
        for (const char* b : {CompletedButton::kKind, GoButton::kKind})
            if (count(b)) d.tap(b);
    }
};

TEST_F(CardTable, OutcomeIsBookedOnTheSeatBeforeTheTurn) {
    struct Case {
        double code, beurt;
        int seat;  // 0: booked on no one
    };
    // A player code stands for one seat more, and the seat before the turn wraps round: code 3 is
    // four seats, so with the turn at 1 the outcome goes to seat 4. The last row holds turns
    // outside the seats in play and codes outside 1 to 5, where no coin may move.
    const Case cases[] = {
        {1, 1, 2}, {1, 2, 1},
        {2, 1, 3}, {2, 2, 1}, {2, 3, 2},
        {3, 1, 4}, {3, 2, 1}, {3, 3, 2}, {3, 4, 3},
        {4, 1, 5}, {4, 2, 1}, {4, 3, 2}, {4, 4, 3}, {4, 5, 4},
        {5, 1, 6}, {5, 2, 1}, {5, 3, 2}, {5, 4, 3}, {5, 5, 4}, {5, 6, 5},
        {2, 4, 0}, {2, 0, 0}, {0, 1, 0}, {6, 2, 0}, {NAN, 2, 0},
    };
    for (const auto& c : cases) {
        for (auto [button, change] : {std::pair{CompletedButton::kKind, 1}, {FailedButton::kKind, -2}}) {
            s().aantalspelers = c.code;
            s().beurt = c.beurt;
            // Coins are set afresh for each button. Starting from 4, a failure leaves 2, so this
            // table stays clear of the empty purse and refilled glass that the next test covers.
            for (int seat = 1; seat <= kSeats; ++seat) s().coins[seat] = 4;
            open(CardPanelKind::doIt);
            d.tap(button);
            for (int seat = 1; seat <= kSeats; ++seat)
                EXPECT_EQ(s().coins[seat], seat == c.seat ? 4 + change : 4)
                    << button << " code " << c.code << " beurt " << c.beurt << " seat " << seat;
            // The card and both its buttons must go even when the outcome was booked on no one; a
            // panel left behind would keep the die locked.
            EXPECT_EQ(count(kDoItCard.kind) + count(CompletedButton::kKind) + count(FailedButton::kKind), 0u);
        }
    }
}

TEST_F(CardTable, FailedWithOneOrTwoCoinsLeavesNoCoinsAndAFullGlassInTheSameFrame) {
    for (double coins : {1.0, 2.0}) {
        s().beurt = 2;  // seat 1 threw
        s().coins[1] = coins;
        s().glas[1] = 2;
        open(CardPanelKind::drink);
        d.tap(FailedButton::kKind);
        // With one coin the loss of two would give -1, so this pins the floor at zero; with two
        // coins it is reached exactly. Both cases also raise the glass from 2 to 5, with no extra
        // frame run after the tap.
        EXPECT_EQ(s().coins[1], 0) << coins;
        EXPECT_EQ(s().glas[1], 5) << coins;
    }
}

TEST_F(CardTable, ReleaseBeforeTheTurnPassesBooksOnTheSeatBeforeTheThrower) {
    // Three seats; seat 2 throws. The turn passes five frames after the throw.
    struct Case {
        int waitFrames, seat;
    };
    // With no wait the turn is still at seat 2, so the seat before it is 1. After five frames it
    // has moved to seat 3, and the same card books on seat 2, who threw. The card opened in
    // between locks the die but does not stop the turn timer.
    for (const Case c : {Case{0, 1}, Case{5, 2}}) {
        s().beurt = 2;
        for (int seat = 1; seat <= kSeats; ++seat) s().coins[seat] = 4;
        d.tap("dobbelsteen");
        open(CardPanelKind::question);
        d.frames(c.waitFrames);
        d.tap(CompletedButton::kKind);
        EXPECT_EQ(s().coins[c.seat], 5) << "after " << c.waitFrames;
        // Three seats with 4 coins make 12, and one completed card adds 1. The sum catches a
        // second booking that the check on the expected seat would miss.
        EXPECT_EQ(s().coins[1] + s().coins[2] + s().coins[3], 13) << "one seat booked";
        // In the first case these frames let the pending timer fire; in the second it has fired
        // already, and a turn still at 3 shows that it did not fire again.
        d.frames(5);
        EXPECT_EQ(s().beurt, 3) << "the turn passed once all the same";
        d.frames(Die::kThrowGuard);  // the die takes the next case's tap
    }
}

TEST_F(CardTable, DoItAndQuestionCardsMarkTheThrowerAsAsked) {
    struct Case {
        CardPanelKind kind;
        double vraag;
    };
    for (const Case c : {Case{CardPanelKind::doIt, 3}, {CardPanelKind::question, 3}, {CardPanelKind::drink, 0},
                         {CardPanelKind::minigame, 0}}) {
        s().aantalspelers = 3;
        s().beurt = 3;
        // Cleared before each card, so a mark left by the previous one cannot pass for this card's
        // own.
        s().vraag = 0;
        open(c.kind);
        EXPECT_EQ(s().vraag, c.vraag) << static_cast<int>(c.kind);
        close();
        EXPECT_EQ(s().vraag, 0) << "closing the card ends the question";
    }
}

TEST_F(CardTable, TheDieIsLockedWhileACardShowsAndFreeAfterwards) {
    for (auto kind : {CardPanelKind::doIt, CardPanelKind::question, CardPanelKind::drink, CardPanelKind::minigame}) {
        s().beurt = 1;
        // Taken anew for each kind because the pawn keeps walking. Three throws after the three
        // word cards add at most 18 steps, the furthest that steps() counts correctly.
        const int before = steps(1);
        open(kind);
        d.tap("dobbelsteen");
        EXPECT_EQ(steps(1), before) << static_cast<int>(kind);
        EXPECT_EQ(die()->timerLeft(Die::kTurnTimer), -1) << "a locked die passes no turn";
        close();
        if (d.world().screenName() != "bordspel") continue;  // a minigame has started
        EXPECT_EQ(die()->vast, 0);
        d.tap("dobbelsteen");
        EXPECT_EQ(steps(1), before + die()->Roll) << static_cast<int>(kind);
        // Lets the turn timer run out. Otherwise the next kind's check for no running timer would
        // find the one this throw started.
        d.frames(5);
    }
}

TEST_F(CardTable, NamedPlayerIsAnySeatInPlayTheThrowerToo) {
    s().aantalspelers = 2;
    s().beurt = 1;
    const std::vector<std::string> names = {"", "Anna", "Bram", "Cas", "Dirk", "Els", "Fien"};
    // Names are given to seats out of play as well, so drawing one of seats 4 to 6 would put Dirk,
    // Els or Fien in the set and fail the comparison. The empty first entry lets the seat number
    // serve as the index.
    for (int seat = 1; seat <= kSeats; ++seat) s().player[seat] = names[static_cast<std::size_t>(seat)];
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        open(i % 2 ? CardPanelKind::drink : CardPanelKind::doIt);
        seen.insert(d.first<WordCardPanel>()->plr);
        d.tap(CompletedButton::kKind);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Anna", "Bram", "Cas"}));
}

TEST_F(CardTable, WithoutAValidPlayerCountNoOneIsNamedAndTheCardStillDraws) {
    for (double code : {0.0, 6.0, -1.0, 2.5, double(NAN)}) {
        s().aantalspelers = code;
        s().taal = 1;
        bool nameCard = false;
        // Cards are drawn by chance, so the loop goes on until the one with the name turns up, 200
        // draws at most. Language 1 is set above because the sentence looked for is the Dutch one.
        for (int i = 0; i < 200 && !nameCard; ++i) {
            open(CardPanelKind::doIt);
            auto* p = d.first<WordCardPanel>();
            EXPECT_EQ(p->plr, "") << code;
            EXPECT_FALSE(p->text.empty()) << code;
            EXPECT_EQ(p->text.find('{'), std::string::npos) << p->text;
            // The doubled blanks are where the empty name was filled in: the placeholder is
            // replaced by nothing and the blanks on both sides of it stay. A match at position 0
            // means the text starts with this sentence.
            nameCard |= p->text.rfind("Geef  een kus op de wang. Geeft  je", 0) == 0;
            d.tap(FailedButton::kKind);
        }
        EXPECT_TRUE(nameCard) << "the card with the name came up " << code;
    }
}

TEST_F(CardTable, NameWithALineBreakMarkLandsInTheTextVerbatim) {
    // Every seat has the same name, so it does not matter which one the card picks. The mark
    // breaks lines in the minigame card's text, but within a name it must stay an ordinary
    // character.
    for (int seat = 1; seat <= kSeats; ++seat) s().player[seat] = "Jan#Piet";
    s().taal = 2;
    bool nameCard = false;
    for (int i = 0; i < 60 && !nameCard; ++i) {
        open(CardPanelKind::drink);
        nameCard = cardText() == "Jan#Piet may take a big sip from your glass, and you are not allowed to complain.";
        d.tap(CompletedButton::kKind);
    }
    EXPECT_TRUE(nameCard);
}

// Collects the names an element lists with their string values.
struct FieldNames final : Archive {
    std::vector<std::pair<std::string, std::string>> seen;
    // Fields that are not strings are recorded with their type in place of a value, so a number
    // added to a card's list still shows up in the count and order checks.
    void operator()(std::string_view name, int&) override { seen.emplace_back(name, "int"); }
    void operator()(std::string_view name, double&) override { seen.emplace_back(name, "double"); }
    void operator()(std::string_view name, std::string& v) override { seen.emplace_back(name, v); }
    void operator()(std::string_view name, Color&) override { seen.emplace_back(name, "color"); }
};

TEST_F(CardTable, WordCardsListTheNameAndTheirTextUnderTheirOwnFields) {
    struct Case {
        CardPanelKind kind;
        const char* panel;
        const char* field;
    };
    s().player[1] = s().player[2] = s().player[3] = "Noor";
    for (const Case c : {Case{CardPanelKind::doIt, "opdrachten_kaart", "opdr"},
                         {CardPanelKind::question, "vragen_kaart", "vrg"},
                         {CardPanelKind::drink, "drink_kaart", "drnk"}}) {
        open(c.kind);
        Element* p = d.world().firstOfKind(c.panel);
        ASSERT_NE(p, nullptr) << c.panel;
        FieldNames f;
        p->fields(f);
        // Exactly two fields, the name first and then the text under the key of its own kind. A
        // changed key or an extra field would alter what snapshots of an open card hold.
        ASSERT_EQ(f.seen.size(), 2u);
        EXPECT_EQ(f.seen[0], (std::pair<std::string, std::string>{"plr", "Noor"}));
        EXPECT_EQ(f.seen[1].first, c.field);
        EXPECT_EQ(f.seen[1].second, cardText());
        // The kinds build by name, for restoring a board.
        for (const char* kind : {c.panel, "opdrachtvoltooid", "opdrachtverknald"})
            EXPECT_NE(d.world().makeElement(kind), nullptr) << kind;
        d.tap(CompletedButton::kKind);
    }
    EXPECT_NE(d.world().makeElement("minigame_kaart"), nullptr);
    EXPECT_NE(d.world().makeElement("gotominigame"), nullptr);
}

TEST_F(CardTable, GoStartsAMinigameForTheThrowerAndClearsTheCard) {
    s().aantalspelers = 2;
    s().beurt = 2;
    // The pointer is taken before the tap because afterwards the current screen may be a minigame,
    // where a fresh lookup would not search the board.
    Die* theDie = die();
    open(CardPanelKind::minigame);
    EXPECT_EQ(count(MinigamePanel::kKind), 1u);
    EXPECT_EQ(count(CompletedButton::kKind) + count(FailedButton::kKind), 0u) << "no word card buttons";
    EXPECT_EQ(theDie->vast, 1);
    d.tap(GoButton::kKind);
    // The turn is at 2, so the player is the seat before it, by the same rule as for outcomes: the
    // turn has normally passed by the time the card is answered.
    EXPECT_EQ(s().minigamespeler, 1);
    EXPECT_EQ(theDie->vast, 0) << "the board's die is free for when the game comes back";
    if (d.world().hasScreen("minigame1")) {
        const auto& name = d.world().screenName();
        EXPECT_TRUE(screens::isMinigame(name)) << name;
    } else {
        EXPECT_EQ(d.world().screenName(), "bordspel") << "with no minigame to start the board stays";
        EXPECT_EQ(count(MinigamePanel::kKind) + count(GoButton::kKind), 0u);
    }
}

TEST_F(CardTable, PressReleasedElsewhereKeepsThePressedLookAndDoesNothing) {
    struct Case {
        CardPanelKind kind;
        const char* button;
    };
    for (const Case c : {Case{CardPanelKind::doIt, CompletedButton::kKind}, {CardPanelKind::doIt, FailedButton::kKind},
                         {CardPanelKind::minigame, GoButton::kKind}}) {
        // With the turn at 2 an outcome would land on seat 1, which is why that seat's coins are
        // the ones watched.
        s().beurt = 2;
        s().coins[1] = 4;
        s().minigamespeler = 0;
        open(c.kind);
        d.press(c.button);
        d.frames(1);
        d.releaseAt(960, 200);  // on the card, off its buttons
        d.frames(2);
        Element* b = d.world().firstOfKind(c.button);
        ASSERT_NE(b, nullptr) << c.button;
        EXPECT_EQ(b->frame, 1) << c.button;
        EXPECT_EQ(s().coins[1], 4) << c.button;
        EXPECT_EQ(s().minigamespeler, 0) << c.button;
        EXPECT_EQ(die()->vast, 1) << c.button;
        EXPECT_EQ(d.world().screenName(), "bordspel");
        close();
    }
}


TEST_F(CardTable, CardFaceShowsTitleAndWrappedTextOnItsImage) {
    struct Case {
        CardPanelKind kind;
        const char* panel;
        const char* image;
        TextKey title;
    };
    s().player[1] = s().player[2] = s().player[3] = "Noor";
    s().text(TextKey::tekstminigamekaart) = "de minigame#begint";
    for (const Case c : {Case{CardPanelKind::doIt, "opdrachten_kaart", "card_doe", TextKey::titelopdrachtkaart},
                         {CardPanelKind::question, "vragen_kaart", "card_vraag", TextKey::titelvraagkaart},
                         {CardPanelKind::drink, "drink_kaart", "card_drink", TextKey::titeldrinkkaart},
                         {CardPanelKind::minigame, "minigame_kaart", "card_minigame", TextKey::titelminigamekaart}}) {
        s().text(c.title) = "TITEL";
        open(c.kind);
        test::RecordingCanvas full;
        d.world().firstOfKind(c.panel)->draw(d.world(), full);
        // The board's shade, then the card; the plate naming the player who acts comes
        // last, over the card.
        ASSERT_GE(full.images.size(), 2u);
        EXPECT_EQ(full.images[0].name, "shade");
        EXPECT_EQ(full.images[1].name, c.image);
        // The plate's text is left out so that index 0 is the title and the rest are the lines of
        // the body.
        test::RecordingCanvas canvas;
        for (const auto& t : full.texts)
            if (t.role != FontRole::playerName) canvas.texts.push_back(t);
        ASSERT_GE(canvas.texts.size(), 2u) << c.panel;
        const auto& title = canvas.texts[0];
        EXPECT_EQ(title.role, FontRole::panelTitle);
        EXPECT_EQ(title.line, "TITEL");
        // The recording canvas counts 20 units per character, so the five letters of TITEL are 100
        // wide and start 50 left of the middle. The top is 20 above the title's centre at 260,
        // half of a 40 high line.
        EXPECT_EQ(title.left, 960 - 50);
        EXPECT_EQ(title.top, 540 - 280 - 20);
        std::string joined;
        for (std::size_t i = 1; i < canvas.texts.size(); ++i) {
            const auto& l = canvas.texts[i];
            EXPECT_EQ(l.role, FontRole::panelText);
            EXPECT_EQ(l.color, colors::white);
            // At 20 units per character this allows at most 59 characters on a line.
            EXPECT_LE(20.0 * static_cast<double>(l.line.size()), 1180) << l.line;
            EXPECT_EQ(l.left + 10.0 * static_cast<double>(l.line.size()), 960) << "centred: " << l.line;
            joined += (i > 1 ? " " : "") + l.line;
        }
        const std::size_t n = canvas.texts.size() - 1;
        // Each line is 40 high, so n lines reach 20n above the centre at 490: two lines start at
        // 450 and end at 530.
        EXPECT_EQ(canvas.texts[1].top, 490 - 20.0 * static_cast<double>(n)) << "the block is centred on y - 50";
        if (c.kind == CardPanelKind::minigame) {
            EXPECT_EQ(canvas.texts[1].line, "de minigame");
            EXPECT_EQ(canvas.texts[2].line, "begint") << "the break mark starts a line";
        } else {
            // Joining the lines with one blank each must give back the full text, which shows that
            // wrapping replaced blanks and neither dropped nor split a word.
            EXPECT_EQ(joined, cardText()) << "a word card's text wraps at blanks only";
        }
        close();
    }
}

}  // namespace
}  // namespace tk
