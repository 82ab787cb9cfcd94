// The players' stats and achievements: what a game books into "stats.json", when it
// books nothing, the rules of the badges, the file's damage forms and the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "board/win_panel.h"
#include "cards/open_card.h"
#include "driver.h"
#include "screens/players_screen.h"
#include "recording_canvas.h"
#include "screen_states.h"
#include "screens/achievements_screen.h"
#include "state/achievements.h"
#include "state/player_stats.h"
#include "state/snapshot.h"
#include "storage/atomic_file.h"
#include "text/catalog.h"
#include "text/language_tables.h"

namespace tk {
namespace {

using test::Driver;

// Builds the text of a data.ini for a table seated in the order of `names`. The count is stored as
// one less than the number of names, so two names give aantalspelers = 1. At least one name is
// needed: with none, the unsigned subtraction wraps to a huge number.
std::string settings(const std::vector<std::string>& names) {
    std::string s = "[player]\n";
    for (std::size_t i = 0; i < names.size(); ++i) s += "player" + std::to_string(i + 1) + " = " + names[i] + "\n";
    s += "[settings]\naantalspelers = " + std::to_string(names.size() - 1) + "\ntaal = 1\ngeluid = 1\nvibr = 1\n";
    return s + "[pauze]\npauze = 0\n[bord]\nkeuze = 1\n";
}

// The stats as stored; an empty book when there is no file.
StatsBook stored(Driver& d) {
    // A missing file is a normal answer here, since several tests expect that nothing was written.
    // Tests that must tell "no file" from "an empty book" check for the file themselves.
    if (!std::filesystem::exists(d.dir.file("stats.json"))) return {};
    std::string error;
    // A file that does not read marks the test as failed but still yields an empty book, so the
    // caller can go on without testing for null.
    auto book = readStats(d.dir.read("stats.json"), error);
    EXPECT_TRUE(book) << error;
    return book ? *book : StatsBook{};
}

// Makes `seat` the thrower whose card is on the table: the turn has passed to the next.
void throwerIs(Driver& d, int seat) {
    const int seats = d.state().seatsInPlay();
    // Seats count from 1 and the turn wraps: at a table of two, seat 1 gives beurt 2 and seat 2
    // gives 2 % 2 + 1 = 1.
    d.state().beurt = seat % seats + 1;
}

// A word card for `seat`, closed by the players with completed or failed.
void card(Driver& d, int seat, CardPanelKind kind, bool done) {
    // The turn has to be moved before the panel opens, because the tallies checked later belong to
    // the seat before beurt.
    throwerIs(d, seat);
    openCardPanel(d.world(), kind);
    d.frames(1);
    d.tap(done ? "opdrachtvoltooid" : "opdrachtverknald");
    d.frames(1);
}

// A minigame for `seat` from the minigame card, won or lost; walk the line is won with
// `walkScore` points left.
void minigame(Driver& d, int seat, bool win, double walkScore = 20) {
    throwerIs(d, seat);
    openCardPanel(d.world(), CardPanelKind::minigame);
    d.frames(1);
    // The go button picks among every minigame; this plays the two for one seat, so the
    // random source is drawn on until its next pick, on the release, falls on one of them.
    d.press("gotominigame");
    d.frames(1);
    for (int i = 0; i < 100; ++i) {
        Random peek = d.world().rng();
        const int pick = peek.intIn(1, screens::kMinigameCount);
        if (talliedMinigameIndex(screens::kMinigames[pick - 1]) < kFirstTableMinigame) break;
        d.world().rng().intIn(1, screens::kMinigameCount);
    }
    d.release("gotominigame");
    d.frames(1);
    if (d.world().screenName() == screens::kWhereIsMyBeer) {
        d.tap("start_knop2");
        const int full = static_cast<int>(d.state().bierglasminigame);
        d.tap("beer" + std::to_string(win ? full : full % 3 + 1));
    } else {
        ASSERT_EQ(d.world().screenName(), screens::kWalkTheLine);
        d.tap("start_knop");
        if (win) {
            // A finger put down on the end of the line, once the marker is armed; the
            // marker costs its first point as it comes.
            d.frames(60);
            d.state().scr = walkScore + 1;
            auto* end = d.world().firstOfKind("block_end");
            ASSERT_NE(end, nullptr);
            d.pressAt(end->x, end->y);
            d.frames(1);
            d.releaseAt(end->x, end->y);
            d.frames(1);
        } else {
            d.state().scr = 0;
            d.frames(1);
        }
    }
    d.frames(1);
    d.tap("terugnaargame");
    d.frames(2);
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
}

// Minigames won by `seat` until its glass is empty, and the win that follows.
void winBy(Driver& d, int seat) {
    // The panel is looked for before each round, so play stops as soon as the glass is empty. Ten
    // rounds is only a bound against an endless loop; a seat that has won nothing yet needs five.
    for (int i = 0; i < 10 && !d.world().firstOfKind("win_panel"); ++i) minigame(d, seat, true);
    ASSERT_NE(d.world().firstOfKind("win_panel"), nullptr);
}

// Anna completes a dare, Bart fails a question; then Anna wins.
void playAnnaAgainstBart(Driver& d) {
    // Gives each seat a different mark: Anna gets a completed card in slot 0 and one coin won,
    // Bart a failed card in slot 1 and two coins lost. A tally booked to the wrong seat or slot
    // then shows.
    card(d, 1, CardPanelKind::doIt, true);
    card(d, 2, CardPanelKind::question, false);
    winBy(d, 1);
}

// Plays one full game and checks the whole chain from the tallies to the stored book, the group,
// the badge and the note on the win panel.
TEST(Stats, AWinBooksEverySeatOnceWithWhatItDid) {
    Driver d(3, settings({"Anna", "Bart"}));
    d.start(screens::kBoard);
    playAnnaAgainstBart(d);
    d.frames(30);  // the win panel stands: nothing is booked again
    const StatsBook book = stored(d);
    ASSERT_EQ(book.players.size(), 2u);
    const PlayerRecord* anna = book.find("Anna");
    const PlayerRecord* bart = book.find("Bart");
    ASSERT_TRUE(anna && bart);
    EXPECT_EQ(anna->played, 1);
    EXPECT_EQ(anna->won, 1);
    EXPECT_EQ(anna->sips, 5) << "five minigames won, a sip each";
    EXPECT_EQ(anna->coinsWon, 1);
    EXPECT_EQ(anna->cardsDone[0], 1);
    // Either minigame may have come up in any round, so only the sum over both kinds is certain.
    EXPECT_EQ(anna->minigamesWon[0] + anna->minigamesWon[1], 5);
    EXPECT_EQ(anna->minigames[0] + anna->minigames[1], 5);
    EXPECT_EQ(bart->played, 1);
    EXPECT_EQ(bart->won, 0);
    EXPECT_EQ(bart->coinsLost, 2);
    EXPECT_EQ(bart->cardsFailed[1], 1);
    EXPECT_EQ(bart->sips, 0);
    ASSERT_EQ(book.groups.size(), 1u);
    EXPECT_EQ(book.groups[0].names, (std::vector<std::string>{"Anna", "Bart"}));
    // A group's results hold the winners' names, one for each game won by a booked player, and not
    // seat numbers.
    EXPECT_EQ(book.groups[0].results, (std::vector<std::string>{"Anna"}));
    EXPECT_TRUE(anna->has("first_win"));
    // The win panel tells of the winner's new badge.
    auto* panel = d.first<WinPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->badgeseat, 1);
    // The panel's badge counts from 1, while the table is indexed from 0, hence the subtraction.
    EXPECT_EQ(kAchievements[static_cast<std::size_t>(panel->badge - 1)].id, "first_win");
    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    bool told = false;
    // The drawn line is searched for the name, not compared with it, so the note may have other
    // words around it.
    for (const auto& t : canvas.texts) told = told || t.line.find(std::string(achievementName(0, 1))) != std::string::npos;
    EXPECT_TRUE(told) << "the note names the badge";
}

// Seat 1 has both a completed card and a won minigame when the game is stopped, so there would be
// something to book. The tally must be cleared and the file must not even be created.
TEST(Stats, AnAbandonedGameBooksNothing) {
    Driver d(3, settings({"Anna", "Bart"}));
    d.start(screens::kBoard);
    card(d, 1, CardPanelKind::doIt, true);
    minigame(d, 1, true);
    d.key(Key::back);
    ASSERT_EQ(d.world().screenName(), screens::kPause);
    d.tap("menu_knop");
    d.tap("bevestig_ja");  // Stop the game? Stop.
    d.frames(2);
    EXPECT_EQ(d.state().tally.seats[1].cardsDone[0], 0) << "the game is gone";
    EXPECT_FALSE(std::filesystem::exists(d.dir.file("stats.json")));
}

// Paused and saved, the program closed, continued and won: the tallies from before the
// pause count, and the game is booked once, even when the same saved game is continued
// again and won a second time.
TEST(Stats, AContinuedGameBooksOnceWithItsTalliesFromBeforeThePause) {
    Driver d(3, settings({"Anna", "Bart"}));
    d.start(screens::kBoard);
    card(d, 1, CardPanelKind::doIt, true);
    card(d, 1, CardPanelKind::doIt, true);
    d.key(Key::back);
    d.tap("save_game");
    d.frames(40);
    ASSERT_EQ(d.world().screenName(), screens::kMenu);
    // Kept in memory so that the very same saved game can be put back after it has been won.
    const std::string saved = d.dir.read("pauze.dat");
    for (int time = 0; time < 2; ++time) {
        d.restartProgram(screens::kMenu);
        d.tap("doorgaan");
        ASSERT_EQ(d.world().screenName(), screens::kBoard);
        // The restarted program can only know these two cards from the saved file.
        EXPECT_EQ(d.state().tally.seats[1].cardsDone[0], 2);
        winBy(d, 1);
        // The same saved game offered once more, as after a Save and Back.
        d.dir.write("pauze.dat", saved);
        std::string ini = settings({"Anna", "Bart"});
        // The nine characters replaced are the key with its value; the section line "[pauze]" does
        // not match, because a bracket follows the word there. With the flag at 1 and pauze.dat
        // restored, the second round can tap "doorgaan" again.
        ini.replace(ini.find("pauze = 0"), 9, "pauze = 1");
        d.dir.write("data.ini", ini);
    }
    const StatsBook book = stored(d);
    const PlayerRecord* anna = book.find("Anna");
    ASSERT_NE(anna, nullptr);
    // Both rounds end in a win, but they carry the same saved game, so the second win adds
    // nothing: played and won stay at 1 rather than 2.
    EXPECT_EQ(anna->played, 1);
    EXPECT_EQ(anna->won, 1);
    EXPECT_EQ(anna->cardsDone[0], 2);
    // One coin for each of the two cards completed before the pause.
    EXPECT_EQ(anna->coinsWon, 2);
}

// Two games of the same names, the seats the other way round the second time: one group
// with both results, two games for each.
TEST(Stats, TwoGamesOfTheSameNamesAddUpInOneGroup) {
    Driver d(3, settings({"Anna", "Bart"}));
    d.start(screens::kBoard);
    playAnnaAgainstBart(d);
    // The names change places while stats.json stays in the folder, so seat 1 is Bart in the
    // second game.
    d.dir.write("data.ini", settings({"Bart", "Anna"}));
    d.restartProgram(screens::kBoard, 4);
    winBy(d, 1);  // Bart
    const StatsBook book = stored(d);
    // A group is found by its names whatever their seats; if seat order counted, there would be
    // two groups here.
    ASSERT_EQ(book.groups.size(), 1u);
    EXPECT_EQ(book.groups[0].results, (std::vector<std::string>{"Anna", "Bart"}));
    for (const char* name : {"Anna", "Bart"}) {
        const PlayerRecord* p = book.find(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->played, 2) << name;
        EXPECT_EQ(p->won, 1) << name;
    }
    // Each player's five sips come from the one game they won, as the loser of each game won no
    // minigame.
    EXPECT_EQ(book.find("Anna")->sips, 5);
    EXPECT_EQ(book.find("Bart")->sips, 5);
}

// A fixed seed is a clock that stands still: two games of one run, begun at the same
// frame of their programs with the same elements, are still two games to the stats.
TEST(Stats, TwoGamesWithOneFixedSeedInOneRunAreBothBooked) {
    Driver d(3, settings({"Anna", "Bart"}));
    d.start(screens::kBoard);
    const std::string first = d.state().tally.game;
    winBy(d, 1);
    d.restartProgram(screens::kBoard);  // the same clock
    EXPECT_NE(d.state().tally.game, first);
    winBy(d, 2);
    const StatsBook book = stored(d);
    ASSERT_NE(book.find("Anna"), nullptr);
    EXPECT_EQ(book.find("Anna")->played, 2);
    EXPECT_EQ(book.find("Bart")->won, 1) << "the second win is booked";
    EXPECT_EQ(book.booked.size(), 2u);
}

// Players who came and went: the leaver did not finish the game and is not booked, the
// newcomer is, with the others.
TEST(Stats, OnlyThoseWhoFinishedTheGameAreBooked) {
    Driver d(31, settings({"Anna", "Bart", "Cas"}));
    d.start(screens::kBoard);
    card(d, 2, CardPanelKind::doIt, true);
    d.key(Key::back);
    ASSERT_TRUE(playerLeaves(d.world(), 2));
    ASSERT_TRUE(playerJoins(d.world(), "Dirk"));
    d.key(Key::back);
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    winBy(d, 1);
    const StatsBook book = stored(d);
    EXPECT_EQ(book.find("Bart"), nullptr) << "the leaver";
    for (const char* name : {"Anna", "Cas", "Dirk"}) {
        ASSERT_NE(book.find(name), nullptr) << name;
        EXPECT_EQ(book.find(name)->played, 1) << name;
    }
    EXPECT_EQ(book.find("Anna")->won, 1);
}

// Covers a table where only one name can be booked, then a table where none can, and last the name
// check by itself.
TEST(Stats, SeatsNamedByDefaultAreNotBooked) {
    {
        Driver d(3, settings({"Player 1", "Anna", "Player 3"}));
        d.start(screens::kBoard);
        winBy(d, 1);
        const StatsBook book = stored(d);
        ASSERT_EQ(book.players.size(), 1u);
        EXPECT_EQ(book.players[0].name, "Anna");
        EXPECT_EQ(book.players[0].won, 0);
        // The group of this game is still booked, but its list of results stays empty, since the
        // winning seat has no name to put there.
        EXPECT_TRUE(book.groups[0].results.empty()) << "a seat named by default wins for no one";
    }
    {
        Driver d(3, settings({"Player 1", "Player 2"}));
        d.start(screens::kBoard);
        winBy(d, 2);
        // With no name to book, not even an empty file is written.
        EXPECT_FALSE(std::filesystem::exists(d.dir.file("stats.json")));
    }
    // Names are compared byte for byte, as typed.
    EXPECT_TRUE(isBookableName("player 1"));
    // Looking like a default name is not enough to be left out: this one counts as a name somebody
    // typed.
    EXPECT_TRUE(isBookableName("Player 7"));
    EXPECT_FALSE(isBookableName(""));
    // The byte C3 opens a two-byte UTF-8 character, so a name ending on it is not whole text. The
    // next check adds the second byte, AB, and the same name is accepted.
    EXPECT_FALSE(isBookableName("Zo\xc3")) << "cut inside a character";
    EXPECT_TRUE(isBookableName("Zo\xc3\xab"));
}

TEST(Stats, ANameOnTwoSeatsIsBookedOnceWithTheFirstSeatsTally) {
    FinishedGame g;
    g.names = {"Anna", "Bart", "Anna"};
    g.winner = 2;
    g.tally.game = "one";
    g.tally.seats[1].sips = 2;
    g.tally.seats[3].sips = 4;
    StatsBook book;
    bookGame(book, g);
    ASSERT_EQ(book.players.size(), 2u);
    const PlayerRecord* anna = book.find("Anna");
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->played, 1);
    EXPECT_EQ(anna->sips, 2);
    EXPECT_EQ(book.find("Bart")->won, 1);
}

// --- the rules of the badges: each is earned by a game that meets its rule, and not by
// one that just misses it ---

struct RuleCase {
    const char* id;
    // Both change a game that Anna wins, or the book before it, and run before that game is
    // booked. `misses` should stay as close to the rule as possible, or the test no longer guards
    // the limit.
    std::function<void(FinishedGame&, StatsBook&)> meets, misses;
};

FinishedGame twoPlayerGame(int winner) {
    // Names are indexed from 0 but winner and tally seats from 1, so Anna is names[0] and seat 1.
    // The game's id is left for the caller to set, because booking tells games apart by it.
    FinishedGame g;
    g.names = {"Anna", "Bart"};
    g.winner = winner;
    return g;
}

SeatTally& anna(FinishedGame& g) { return g.tally.seats[1]; }

// Books n earlier games of Anna and Bart, Anna winning those in `annaWins`.
void history(StatsBook& book, int n, const std::function<bool(int)>& annaWins) {
    for (int i = 0; i < n; ++i) {
        FinishedGame g = twoPlayerGame(annaWins(i) ? 1 : 2);
        // Each earlier game needs an id of its own, or all but the first would be taken for a game
        // already booked.
        g.tally.game = "earlier" + std::to_string(i);
        bookGame(book, g);
    }
}

void bomb(SeatTally& t, int dodged, int held, int run) {
    t.bombsDodged = dodged;
    t.bombsHeld = held;
    t.bombRun = run;
}

// Earlier games of Anna and Bart with Anna's bomb visits: {dodged, held, run since the last hold}.
void bombHistory(StatsBook& book, std::initializer_list<std::array<int, 3>> games) {
    int i = 0;
    for (const auto& [dodged, held, run] : games) {
        FinishedGame g = twoPlayerGame(2);
        g.tally.game = "bombs" + std::to_string(i++);
        bomb(anna(g), dodged, held, run);
        bookGame(book, g);
    }
}

TEST(Achievements, EachIsEarnedByAGameThatMeetsItsRuleAndNotByOneThatJustMissesIt) {
    const auto nothing = [](FinishedGame&, StatsBook&) {};
    const RuleCase cases[] = {
        {"first_win", nothing, [](FinishedGame& g, StatsBook&) { g.winner = 2; }},
        {"no_refill", nothing, [](FinishedGame& g, StatsBook&) { anna(g).refills = 1; }},
        {"minigame_master", [](FinishedGame& g, StatsBook&) { anna(g).won = {1, kMinigamesForMaster - 1}; },
         [](FinishedGame& g, StatsBook&) { anna(g).won = {0, kMinigamesForMaster - 1}; }},
        {"clean_walk", [](FinishedGame& g, StatsBook&) { anna(g).bestWalk = kCleanWalkScore; },
         [](FinishedGame& g, StatsBook&) { anna(g).bestWalk = kCleanWalkScore - 1; }},
        {"beer_nose", [](FinishedGame& g, StatsBook&) { anna(g).bestBeerRun = kBeerRun; },
         [](FinishedGame& g, StatsBook&) {
             anna(g).bestBeerRun = kBeerRun - 1;
             anna(g).beers = kBeerRun + 3;  // found often, but never twice running
         }},
        {"clean_sheet", [](FinishedGame& g, StatsBook&) { anna(g).cardsDone = {2, 1, 1}; },
         [](FinishedGame& g, StatsBook&) {
             anna(g).cardsDone = {2, 1, 1};
             anna(g).cardsFailed = {0, 0, 1};
         }},
        {"full_table", [](FinishedGame& g, StatsBook&) { g.names = {"Anna", "Bart", "Cas", "Dirk", "Eva", "Fenna"}; },
         [](FinishedGame& g, StatsBook&) { g.names = {"Anna", "Bart", "Cas", "Dirk", "Eva"}; }},
        {"regular", [](FinishedGame&, StatsBook& b) { history(b, kGamesForRegular - 1, [](int) { return false; }); },
         [](FinishedGame&, StatsBook& b) { history(b, kGamesForRegular - 2, [](int) { return false; }); }},
        {"hat_trick", [](FinishedGame&, StatsBook& b) { history(b, 3, [](int i) { return i > 0; }); },
         [](FinishedGame&, StatsBook& b) { history(b, 3, [](int i) { return i != 1; }); }},
        {"money_bags", [](FinishedGame& g, StatsBook&) { anna(g).mostCoins = kRichCoins; },
         [](FinishedGame& g, StatsBook&) { anna(g).mostCoins = kRichCoins - 1; }},
        {"daredevil", [](FinishedGame& g, StatsBook&) { anna(g).cardsDone[0] = kDaresForDaredevil; },
         [](FinishedGame& g, StatsBook&) {
             anna(g).cardsDone = {kDaresForDaredevil - 1, 3, 3};  // other cards do not count
         }},
        {"comeback", [](FinishedGame& g, StatsBook&) { anna(g).refills = kRefillsForComeback; },
         [](FinishedGame& g, StatsBook&) { anna(g).refills = kRefillsForComeback - 1; }},
        {"perfect_pour", [](FinishedGame& g, StatsBook&) { anna(g).perfectPours = 1; },
         [](FinishedGame& g, StatsBook&) { anna(g).played[2] = 4; }},
        // Ten bomb visits in a row without the bang in hand, over three games; a bang in
        // hand in the middle game starts the run again from the visits after it.
        {"ice_cold", [](FinishedGame& g, StatsBook& b) { bombHistory(b, {{4, 0, 4}, {5, 0, 5}}); bomb(anna(g), 1, 0, 1); },
         [](FinishedGame& g, StatsBook& b) { bombHistory(b, {{4, 0, 4}, {6, 1, 5}}); bomb(anna(g), 4, 0, 4); }},
    };
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kAchievementCount)) << "every achievement has its case";
    for (const auto& c : cases) {
        const int index = achievementIndex(c.id);
        ASSERT_GE(index, 0) << c.id;
        for (bool meet : {true, false}) {
            StatsBook book;
            FinishedGame game = twoPlayerGame(1);
            game.tally.game = "this";
            (meet ? c.meets : c.misses)(game, book);
            const auto earned = bookGame(book, game);
            const bool got = std::any_of(earned.begin(), earned.end(),
                                         [&](const EarnedBadge& b) { return b.seat == 1 && b.achievement == index; });
            EXPECT_EQ(got, meet) << c.id << (meet ? ": meets its rule" : ": just misses it");
            EXPECT_EQ(book.find("Anna")->has(c.id), meet) << c.id;
        }
    }
}

TEST(Achievements, EachIsEarnedOncePerPlayerAndTheWinnersComeFirst) {
    StatsBook book;
    // Bart wins while Anna holds the coins, so both earn a badge in one game. Anna has the lower
    // seat, so Bart in front shows that the winner is put before seat order.
    FinishedGame g = twoPlayerGame(2);
    g.tally.game = "one";
    g.tally.seats[1].mostCoins = kRichCoins;
    auto earned = bookGame(book, g);
    ASSERT_GE(earned.size(), 2u);
    EXPECT_EQ(earned.front().seat, 2) << "the winner's badge first, for the win panel";
    // The new id makes this a second game with the same tallies. Anna meets the coin rule again
    // but must not be given its badge twice.
    g.tally.game = "two";
    earned = bookGame(book, g);
    for (const auto& b : earned) EXPECT_NE(kAchievements[static_cast<std::size_t>(b.achievement)].id, "money_bags");
    // The id is still "two", so this call meets a game already in the book and the count below
    // stays at 2.
    EXPECT_TRUE(bookGame(book, g).empty()) << "a game already booked books nothing";
    EXPECT_EQ(book.find("Anna")->played, 2);
}

TEST(Stats, AtMostTwoHundredNamesTheLeastRecentGoFirst) {
    StatsBook book;
    // Anna and 205 guests make 206 names, six over the limit. Guests 0 to 5 drop out, leaving
    // guests 6 to 204, which is 199 names, and Anna as the 200th.
    for (int i = 0; i < 205; ++i) {
        FinishedGame g;
        g.names = {"Anna", "guest" + std::to_string(i)};
        g.winner = 1;
        g.tally.game = std::to_string(i);
        bookGame(book, g);
    }
    EXPECT_EQ(book.players.size(), kMaxPlayers);
    EXPECT_NE(book.find("Anna"), nullptr) << "seen in every game";
    EXPECT_EQ(book.find("guest0"), nullptr);
    EXPECT_EQ(book.find("guest5"), nullptr);
    EXPECT_NE(book.find("guest6"), nullptr);
    EXPECT_NE(book.find("guest204"), nullptr);
    std::string error;
    auto back = readStats(statsText(book), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->players.size(), kMaxPlayers);
    // Comparing the two texts covers every stored field at once, also those this test does not
    // name.
    EXPECT_EQ(statsText(*back), statsText(book)) << "the file reads back as it was written";
}

// --- the file ---

TEST(StatsFile, ADamagedForeignOrNewerFileIsKeptWholeAndTheStatsStartAfresh) {
    // One booked game gives a good file, from which most of the damaged ones are made by a single
    // edit.
    StatsBook one;
    FinishedGame g = twoPlayerGame(1);
    g.tally.game = "x";
    bookGame(one, g);
    const std::string good = statsText(one);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        // Without this check, a change in how the file is written would leave the text unedited,
        // and the case would no longer test its damage. Only the first match is replaced.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "{\"format\": \"tapkeizer-stats\", "},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a list", "[1, 2, 3]"},
        {"another program's", "{\"format\": \"something-else\", \"version\": 1}"},
        {"a newer version", replaced("\"version\": 1", "\"version\": 2")},
        {"a count below zero", replaced("\"played\": 1", "\"played\": -1")},
        {"a count that is text", replaced("\"clock\": 1", "\"clock\": \"1\"")},
        {"more wins than games", replaced("\"won\": 1", "\"won\": 7")},
        {"a name twice", replaced("\"name\": \"Bart\"", "\"name\": \"Anna\"")},
        {"nested too deeply", std::string(1000, '[') + std::string(1000, ']')},
        {"a NUL byte", good + std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        // Each case runs with a Driver of its own, so no copy or fresh file from the case before
        // is in its folder.
        Driver d(1, settings({"Anna", "Bart"}));
        d.dir.write("stats.json", c.text);
        d.start(screens::kAchievements);
        auto* hall = d.first<HallController>();
        ASSERT_NE(hall, nullptr) << c.name;
        EXPECT_EQ(hall->spelers, 0) << c.name;
        ASSERT_FALSE(hall->melding.empty()) << c.name;
        // The note holds only the copy's file name, so the folder has to be added to look for it.
        const std::string copy = d.dir.file(hall->melding);
        // Searching backwards from position 0 can only match at the start, so this is a test for
        // the prefix; what follows it is left open.
        EXPECT_EQ(hall->melding.rfind("stats.json.damaged-", 0), 0u) << c.name;
        ASSERT_TRUE(std::filesystem::exists(copy)) << c.name;
        EXPECT_EQ(d.dir.read(hall->melding), c.text) << c.name << ": kept whole";
        test::RecordingCanvas canvas;
        d.game->draw(canvas);
        bool noted = false;
        for (const auto& t : canvas.texts) noted = noted || t.line.find(hall->melding) != std::string::npos;
        EXPECT_TRUE(noted) << c.name << ": the screen says so";
        // The fresh file forgets the note once shown, and books the next game.
        EXPECT_TRUE(stored(d).players.empty()) << c.name;
        EXPECT_TRUE(stored(d).note.empty()) << c.name;
    }
    // A good file of this version reads.
    std::string error;
    // The unedited text reads, so the edited cases above are refused for their edit and not for
    // something in the good file.
    EXPECT_TRUE(readStats(good, error)) << error;
}

// The win panel tells of a badge only once the stats that hold it are kept: never when
// the file could not be written, and in a browser only once it answered that it kept it.
TEST(Stats, ABadgeShowsOnlyOnceItsGameIsBooked) {
    {
        Driver d(3, settings({"Anna", "Bart"}));
        d.start(screens::kBoard);
        WriteFaultScope full([](WriteStep step) { return step == WriteStep::write; });
        winBy(d, 1);
        auto* panel = d.first<WinPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->badge, 0) << "a badge of a game that was not booked";
        EXPECT_FALSE(std::filesystem::exists(d.dir.file("stats.json")));
    }
    for (const bool kept : {true, false}) {
        Driver d(3, settings({"Anna", "Bart"}));
        std::vector<std::pair<int, std::string>> told;
        d.persistLater([&](int ticket, const std::string& file) { told.emplace_back(ticket, file); });
        d.start(screens::kBoard);
        winBy(d, 1);
        auto* panel = d.first<WinPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(told.empty());
        ASSERT_EQ(told.back().second, "stats.json");
        d.frames(10);
        EXPECT_EQ(panel->badge, 0) << "shown before the browser kept it";
        d.world().storage().settle(told.back().first, kept);
        d.frames(1);
        EXPECT_EQ(panel->badge != 0, kept);
    }
}

TEST(StatsFile, AFileThatCannotBeReadIsNeitherReadNorWrittenOver) {
    Driver d(3, settings({"Anna", "Bart"}));
    std::filesystem::create_directory(d.dir.file("stats.json"));
    d.start(screens::kBoard);
    winBy(d, 1);
    EXPECT_TRUE(std::filesystem::is_directory(d.dir.file("stats.json")));
    d.world().goTo(screens::kAchievements);
    d.frames(1);
    auto* hall = d.first<HallController>();
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->bewaarbaar, 0);
    // An empty hall of a file that could not be read is not shown as no games played.
    for (double taal : {1.0, 2.0, 3.0}) {
        d.state().taal = taal;
        test::RecordingCanvas canvas;
        d.game->draw(canvas);
        EXPECT_TRUE(canvas.drewText(catalogOr(taal, 1).statsUnreadable)) << taal;
        EXPECT_EQ(canvas.findText(std::string(hallText(HallText::nobody, taal))), nullptr) << taal;
    }
    d.state().taal = 1;
    d.tap("wis_prestaties");
    d.tap("bevestig_ja");
    EXPECT_TRUE(std::filesystem::is_directory(d.dir.file("stats.json")));
}

// --- the screen ---

StatsBook bookOf(int players) {
    StatsBook book;
    for (int i = 0; i < players; ++i) {
        FinishedGame g;
        g.names = {"P" + std::to_string(i), "Q" + std::to_string(i)};
        g.winner = 1;
        // Pair i plays i % 4 games, each won by its P. With eight pairs, 0 and 4 play none and
        // never enter the book, 1 and 5 play one, 2 and 6 two, 3 and 7 three.
        for (int k = 0; k < i % 4; ++k) {
            g.tally.game = std::to_string(i) + "." + std::to_string(k);
            bookGame(book, g);
        }
    }
    return book;
}

TEST(AchievementsScreen, PlayersShowMostWinsFirstAndTheListScrollsByDrag) {
    Driver d(1, settings({"Anna", "Bart"}));
    d.dir.write("stats.json", statsText(bookOf(8)));
    d.start(screens::kAchievements);
    auto* hall = d.first<HallController>();
    ASSERT_NE(hall, nullptr);
    // Six of the eight pairs have played, which makes twelve names.
    EXPECT_EQ(hall->spelers, 12);  // the Q's of the games booked too
    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    // P3 and P7 both won all of their three games, so only the name decides between them.
    const auto* top = canvas.findText("P3");
    const auto* next = canvas.findText("P7");
    ASSERT_TRUE(top && next);
    EXPECT_LT(top->top, next->top) << "three wins over three, then by name";
    // Q5 lost its only game, so it stands low enough in the list to be out of the first view.
    EXPECT_EQ(canvas.findText("Q5"), nullptr) << "below the band until scrolled";

    // A drag up scrolls the list, as far as the last row and no further.
    d.pressAt(600, 800);
    // Press, move and release each get a frame of their own, so that the controller sees them as
    // separate steps of one drag.
    d.frames(1);
    d.moveTo(600, 500);
    d.frames(1);
    // The finger went from 800 up to 500, and the list follows it one to one.
    EXPECT_DOUBLE_EQ(hall->scroll, 300);
    // Far beyond the list's end, so the scroll has to stop at its limit instead of following the
    // finger.
    d.moveTo(600, -4000);
    d.frames(1);
    EXPECT_DOUBLE_EQ(hall->scroll, hall->maxScroll());
    d.releaseAt(600, -4000);
    d.frames(1);
    EXPECT_EQ(hall->drag, 0);
    test::RecordingCanvas scrolled;
    d.game->draw(scrolled);
    EXPECT_NE(scrolled.findText("Q5"), nullptr) << "the last row";
    EXPECT_EQ(scrolled.findText("P3"), nullptr);
}

TEST(AchievementsScreen, TheResetAsksFirst) {
    Driver d(1, settings({"Anna", "Bart"}));
    // Kept as written, so that every step before the final yes can be checked against it byte for
    // byte.
    const std::string text = statsText(bookOf(3));
    d.dir.write("stats.json", text);
    d.start(screens::kAchievements);
    d.tap("wis_prestaties");
    ASSERT_NE(d.world().firstOfKind("vraag_bevestig"), nullptr);
    EXPECT_EQ(d.dir.read("stats.json"), text) << "asking changes nothing";
    EXPECT_FALSE(d.world().firstOfKind("terug_prestaties")->visible) << "nothing but the question takes a touch";
    // The question is opened three times and ended three ways: by no, by the back key and by yes.
    // Only the last may change the file.
    d.tap("bevestig_nee");
    EXPECT_EQ(d.world().firstOfKind("vraag_bevestig"), nullptr);
    EXPECT_EQ(d.dir.read("stats.json"), text);
    d.tap("wis_prestaties");
    d.key(Key::back);
    EXPECT_EQ(d.world().firstOfKind("vraag_bevestig"), nullptr) << "the back key closes the question";
    // The back key is used up by the question; it must not leave the screen as well.
    EXPECT_EQ(d.world().screenName(), screens::kAchievements);
    d.tap("wis_prestaties");
    d.tap("bevestig_ja");
    EXPECT_EQ(d.first<HallController>()->spelers, 0);
    EXPECT_TRUE(stored(d).players.empty());
    EXPECT_TRUE(stored(d).groups.empty());
}

// The snapshot keeps the tallies of the game so far; an older one reads with none.
TEST(Stats, TheSnapshotKeepsTheTallies) {
    Driver d(3, settings({"Anna", "Bart"}));
    d.start(screens::kBoard);
    // Slot 2 of the card counts is the drink card, and failing it costs the seat two coins, which
    // gives the two values checked below.
    card(d, 2, CardPanelKind::drink, false);
    const std::string text = snapshotText(d.world());
    std::string error;
    auto game = readSnapshot(text, d.world(), error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->state.tally.seats[2].cardsFailed[2], 1);
    EXPECT_EQ(game->state.tally.seats[2].coinsLost, 2);
    // The id has to survive saving, because it is what keeps a continued game from being booked
    // twice.
    EXPECT_EQ(game->state.tally.game, d.state().tally.game);
    EXPECT_FALSE(game->state.tally.game.empty());
    // A tally no rule can reach is refused with the rest of the file.
    std::string odd = text;
    const std::string from = "\"failed_drink_kaart2\":1";
    // Stops the test if the key is not in the text, as the replace below would otherwise throw for
    // a position outside the string.
    ASSERT_NE(odd.find(from), std::string::npos);
    odd.replace(odd.find(from), from.size(), "\"failed_drink_kaart2\":-1");
    EXPECT_FALSE(readSnapshot(odd, d.world(), error));
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// The first page names each player's earned badges beside the badge, in the language in
// force, and counts those there is no room for.
TEST(HallScreen, TheFirstPageNamesTheBadgesEachPlayerEarned) {
    for (const double taal : {1.0, 2.0, 3.0}) {
        test::Driver d(3);
        for (const auto& st : test::screenStates())
            if (std::string(st.name) == "achievements") st.setUp(d);
        d.state().taal = taal;
        d.frames(2);
        test::RecordingCanvas canvas;
        d.game->draw(canvas);
        // Joris holds four badges in the sample, Sanne seven: on each row every one is
        // named, or counted at the end when the row has no room for more.
        int allNamed = 0;
        for (const auto& [name, badges] : {std::pair{"Joris", 4}, std::pair{"Sanne", 7}}) {
            const auto* row = canvas.findText(name);
            ASSERT_NE(row, nullptr);
            int named = 0, counted = 0;
            for (const auto& t : canvas.texts) {
                if (std::fabs(t.top - row->top) > 40) continue;
                for (int a = 0; a < kAchievementCount; ++a) named += t.line == achievementName(a, taal);
                if (t.line.size() >= 2 && t.line[0] == '+') counted += std::stoi(t.line.substr(1));
            }
            EXPECT_GE(named, 2) << name << " " << taal;
            allNamed += named;
            EXPECT_EQ(named + counted, badges) << name << " " << taal;
        }
        int medals = 0;
        for (const auto& img : canvas.images) medals += img.name == "badge_medal" && img.frame == 0;
        EXPECT_GE(medals, allNamed) << "each named badge shows its medal";
    }
}

}  // namespace
}  // namespace tk
