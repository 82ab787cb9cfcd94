// The game simulator: bots play whole games under the sanitizers with the rules checked
// after every frame; the rule checks themselves; replays of recorded games; the same
// report whatever the number of threads.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/wait.h>

#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/squares.h"
#include "driver.h"
#include "sim/input_recorder.h"
#include "child_process.h"
#include "sim/invariants.h"
#include "sim/report.h"
#include "sim/simulator.h"

namespace tk {
namespace {

using test::CommandRun;
using test::runCommand;

nlohmann::json lastDump(const std::string& out) {
    std::istringstream lines(out);
    std::string last;
    for (std::string l; std::getline(lines, l);)
        if (!l.empty()) last = l;
    return last.empty() ? nlohmann::json{} : nlohmann::json::parse(last);
}

// --- whole games ---

struct SoakCase {
    int players;
    int games;
    std::uint64_t seed;
};

void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << c.games << " games of " << c.players << " players from seed " << c.seed;
}

class SimSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(SimSoak, WholeGamesKeepEveryRuleAndGiveSaneStatistics) {
    const SoakCase c = GetParam();
    sim::SimOptions o;
    o.games = c.games;
    o.players = c.players;
    o.seed = c.seed;
    o.jobs = 1;
    test::TempDir failures;
    o.failureDir = failures.str();
    const auto outcome = sim::simulate(o);
    ASSERT_FALSE(outcome.failure) << outcome.failure->what << " (seed " << outcome.failure->seed << ", frame "
                                  << outcome.failure->frame << ")";
    const auto r = sim::summarize(o, outcome);
    EXPECT_EQ(r.unfinished, 0) << "every game ends";
    EXPECT_EQ(r.finished, c.games);
    int wins = 0;
    for (int seat = 1; seat <= c.players; ++seat) {
        const auto& s = r.seats[static_cast<std::size_t>(seat)];
        EXPECT_GT(s.wins, 0) << "seat " << seat << " never won";
        EXPECT_GT(s.sips, 0) << "seat " << seat;
        EXPECT_LE(s.low, s.share);
        EXPECT_GE(s.high, s.share);
        wins += s.wins;
    }
    EXPECT_EQ(wins, c.games);
    for (std::size_t k = 0; k < std::size(kCardKinds); ++k)
        for (std::size_t l = 0; l < r.cards.size(); ++l)
            EXPECT_GT(r.cards[l].at(k), 0) << kCardKinds[k].tallyName << " in " << sim::languageName(static_cast<int>(l) + 1);
    for (std::size_t m = 0; m < sim::kMinigames; ++m) {
        const auto& g = r.minigames[m];
        EXPECT_GT(g.visits, 0) << sim::kMinigameNames[m];
        EXPECT_EQ(g.won + g.lost + g.both, g.visits) << "every visit comes back with a result";
        if (!sim::forTheTable(m)) continue;
        // Every seat plays each visit for the whole table, from its place in the order;
        // every sip is counted at the place that took it.
        int played = 0, sips = 0;
        for (std::size_t p = 0; p < kSeats; ++p) {
            played += g.playedByPosition[p];
            sips += g.winsByPosition[p];
            if (static_cast<int>(p) >= c.players) EXPECT_EQ(g.playedByPosition[p], 0) << sim::kMinigameNames[m];
        }
        EXPECT_EQ(played, g.visits * c.players) << sim::kMinigameNames[m];
        EXPECT_EQ(sips, g.sips) << sim::kMinigameNames[m];
        EXPECT_GT(g.sips, 0) << sim::kMinigameNames[m];
        EXPECT_GT(g.coinsLost, 0) << sim::kMinigameNames[m];
    }
    // A random pick finds the beer about a third of the time; the bot cannot know better.
    const auto& beer = r.minigames[sim::kWhereIsMyBeer];
    EXPECT_GT(beer.won, beer.visits / 8);
    EXPECT_LT(beer.won, beer.visits * 5 / 8);
    EXPECT_EQ(beer.both, 0) << "where is my beer shows one result";
    // A game needs at least five sips from the winner's glass, so at least a few throws.
    EXPECT_GE(r.throws.p10, 5);
    EXPECT_GE(r.throws.max, r.throws.median);
    ASSERT_FALSE(r.coins.empty());
    for (int seat = 1; seat <= c.players; ++seat) EXPECT_EQ(r.coins[0].mean[static_cast<std::size_t>(seat)], 2);

    // What the rules booked for the players' stats agrees with what the simulator saw
    // for itself, game by game.
    int unseenSips = 0, allSips = 0;
    for (const auto& g : outcome.games) {
        int played = 0, closed = 0;
        for (int seat = 1; seat <= c.players; ++seat) {
            const auto& t = g.booked.seats[static_cast<std::size_t>(seat)];
            // A sip and the refill it brings in the same frame leave the glass as it was
            // for the simulator, which looks once a frame; the rules see both.
            EXPECT_GE(t.sips, g.sips[seat]) << "seed " << g.seed << " seat " << seat;
            EXPECT_GE(t.refills, g.refills[seat]) << "seed " << g.seed << " seat " << seat;
            unseenSips += t.sips - g.sips[seat];
            allSips += t.sips;
            played += t.played[0] + t.played[1];
            closed += t.cardsDoneTotal() + t.cardsFailedTotal();
        }
        EXPECT_EQ(played, g.minigames[0].visits + g.minigames[1].visits) << "seed " << g.seed;
        int opened = 0;  // the word cards, closed by completed or failed
        for (std::size_t k = 0; k < std::size(kCardKinds); ++k)
            if (kCardKinds[k].buttons == CardButtons::outcome)
                opened += g.cards[static_cast<std::size_t>(g.language - 1)].at(k);
        EXPECT_LE(closed, opened) << "seed " << g.seed;
        EXPECT_GE(closed, opened - 1) << "seed " << g.seed << ": only a card open at the win stays unbooked";
    }
    EXPECT_LT(unseenSips * 20, allSips) << "few sips fall in the frame of their refill";
    EXPECT_EQ(r.badgeGames[static_cast<std::size_t>(achievementIndex("first_win"))], r.finished);
    EXPECT_EQ(r.badgeGames[static_cast<std::size_t>(achievementIndex("full_table"))], c.players == 6 ? r.finished : 0);
    EXPECT_GT(r.badgeGames[static_cast<std::size_t>(achievementIndex("minigame_master"))], 0);
}

// About two hundred and fifty games in all, two to six players.
INSTANTIATE_TEST_SUITE_P(Players, SimSoak,
                         ::testing::Values(SoakCase{2, 60, 1000}, SoakCase{3, 55, 2000}, SoakCase{4, 50, 3000},
                                           SoakCase{5, 45, 4000}, SoakCase{6, 40, 5000}),
                         [](const auto& info) { return std::to_string(info.param.players) + "Players"; });

TEST(Sim, AThrowBeforeTheBoardHasSettledOpensOneCard) {
    // Seed 3246 throws onto a question square in the second frame; in the third the
    // square makes way under the pawn for a drink square, which arrives at once.
    sim::SimOptions o;
    o.games = 1;
    o.players = 4;
    o.seed = 3246;
    o.jobs = 1;
    test::TempDir failures;
    o.failureDir = failures.str();
    const auto outcome = sim::simulate(o);
    EXPECT_FALSE(outcome.failure) << outcome.failure->what << " in frame " << outcome.failure->frame;
}

TEST(Sim, GamesLeftUnfinishedAreCountedAndTheNextOneStartsAfresh) {
    // With every card failed, seats run out of coins and cannot earn them back, so many
    // games never end; each is cut off and abandoned with a full restart.
    sim::SimOptions o;
    o.games = 6;
    o.players = 3;
    o.seed = 11;
    o.jobs = 1;
    o.success = 0;
    o.maxFrames = 4000;
    test::TempDir failures;
    o.failureDir = failures.str();
    const auto outcome = sim::simulate(o);
    ASSERT_FALSE(outcome.failure) << outcome.failure->what;
    const auto r = sim::summarize(o, outcome);
    EXPECT_GT(r.unfinished, 0);
    EXPECT_EQ(r.finished + r.unfinished, 6);
    for (const auto& g : outcome.games)
        if (g.winner == 0) {
            EXPECT_EQ(g.frames, 4000);
        }
    EXPECT_NE(sim::textReport(r).find("games did not end within 4000 frames"), std::string::npos);
}

TEST(Sim, OneThreadOrFourGiveTheSameReport) {
    auto report = [](const std::string& args) {
        return runCommand(std::string(TK_SIM_BIN) + " --games 24 --players 3 --seed 40 " + args + " 2>/dev/null");
    };
    for (const std::string format : {"", "--json"}) {
        const CommandRun one = report("--jobs 1 " + format);
        const CommandRun four = report("--jobs 4 " + format);
        ASSERT_EQ(one.status, 0);
        ASSERT_EQ(four.status, 0);
        EXPECT_FALSE(one.out.empty());
        EXPECT_EQ(one.out, four.out) << format;
    }
}

TEST(Sim, ARecordedGameReplaysToTheSameWinner) {
    test::TempDir scripts;
    sim::SimOptions o;
    o.games = 5;
    o.players = 3;
    o.seed = 70;
    o.jobs = 2;  // so a game played after others in one game object is replayed too
    o.scriptsDir = scripts.str();
    const auto outcome = sim::simulate(o);
    ASSERT_FALSE(outcome.failure) << outcome.failure->what;
    for (const auto& g : outcome.games) {
        const std::string dir = scripts.str() + "/seed-" + std::to_string(g.seed);
        ASSERT_TRUE(std::filesystem::exists(dir + "/game.script")) << dir;
        const CommandRun replay = runCommand(std::string(TK_SCRIPT_BIN) + " --data-dir " + dir + " --seed " +
                                      std::to_string(g.seed) + " --fingers 10 " + dir + "/game.script 2>&1");
        ASSERT_EQ(replay.status, 0) << replay.out;
        const auto d = lastDump(replay.out);
        ASSERT_GT(g.winner, 0);
        EXPECT_EQ(d["state"]["gewonnen"], "Player " + std::to_string(g.winner)) << "seed " << g.seed;
        EXPECT_EQ(d["state"]["glas" + std::to_string(g.winner)], 0);
        EXPECT_EQ(d["frame"], g.frames) << "the replay ends in the frame of the win";
        bool winPanel = false;
        for (const auto& e : d["elements"]) winPanel |= e["kind"] == "win_panel";
        EXPECT_TRUE(winPanel);
    }
}

TEST(Sim, ABrokenRuleStopsWithTheSeedTheFrameAndAReplay) {
    for (int jobs : {1, 3}) {
        test::TempDir failures;
        sim::SimOptions o;
        o.games = 6;
        o.players = 4;
        o.seed = 5;
        o.jobs = jobs;
        o.failureDir = failures.str();
        // Every game spills a glass over its brim in its 200th frame; games run side by
        // side on several threads, and the first in seed order is the one reported.
        o.afterFrame = [](Game& game, std::int64_t frame) {
            if (frame == 200) game.state.glas[2] = 6;
        };
        const auto outcome = sim::simulate(o);
        ASSERT_TRUE(outcome.failure);
        const auto& f = *outcome.failure;
        EXPECT_EQ(f.game, 0u) << jobs << " threads";
        EXPECT_EQ(f.seed, 5u);
        EXPECT_EQ(f.frame, 200);
        EXPECT_NE(f.what.find("glass of seat 2"), std::string::npos) << f.what;
        ASSERT_TRUE(std::filesystem::exists(f.replayDir + "/game.script"));
        const CommandRun replay = runCommand(std::string(TK_SCRIPT_BIN) + " --data-dir " + f.replayDir + " --seed 5 " +
                                      f.replayDir + "/game.script 2>&1");
        ASSERT_EQ(replay.status, 0) << replay.out;
        EXPECT_EQ(lastDump(replay.out)["frame"], 200) << "the replay stops in the frame that broke the rule";
    }
}

// --- the rule checks ---

TEST(SimInvariants, EachBrokenRuleIsNamed) {
    // Rules over two frames take a first step, checked as it stands, before the second.
    using Step = std::function<void(test::Driver&)>;
    struct Case {
        const char* name;
        Step breakIt;
        const char* expected;  // empty: nothing is broken
        Step firstFrame = {};
    };
    auto pawnOf = [](test::Driver& d, int seat) {
        for (auto* p : d.world().each<Pawn>())
            if (p->seat == seat) return p;
        return static_cast<Pawn*>(nullptr);
    };
    const Case cases[] = {
        {"a glass over its brim", [](test::Driver& d) { d.state().glas[2] = 6; }, "the glass of seat 2 holds 6"},
        {"a glass below empty", [](test::Driver& d) { d.state().glas[5] = -1; }, "the glass of seat 5 holds -1"},
        {"the turn with a seat not in play", [](test::Driver& d) { d.state().beurt = 4; }, "the turn is with 4"},
        {"two card panels",
         [](test::Driver& d) {
             d.world().createKind("vragen_kaart", 960, 540);
             d.world().createKind("minigame_kaart", 960, 540);
         },
         "2 card panels show at once"},
        {"a free die under a card",
         [](test::Driver& d) {
             d.world().createKind("drink_kaart", 960, 540);
             d.first<Die>()->vast = 0;
         },
         "the die is free while a panel shows"},
        {"a locked die without a panel", [](test::Driver& d) { d.first<Die>()->vast = 1; },
         "the die is locked while no panel shows"},
        {"a pawn off the ring",
         [&](test::Driver& d) {
             auto* p = pawnOf(d, 3);
             p->SpaceX = p->SpaceY = 4;
             p->placeOnCell();
         },
         "the pawn of seat 3 stands off the ring"},
        {"a pawn away from its cell's point", [&](test::Driver& d) { pawnOf(d, 1)->x += 5; },
         "the pawn of seat 1 stands off the ring"},
        {"a second pawn for a seat",
         [](test::Driver& d) { d.world().create<Pawn>(ring::cellX(0), ring::cellY(9))->seat = 2; },
         "seat 2 has 2 pawns"},
        {"a pawn for a seat not in play",
         [](test::Driver& d) { d.world().create<Pawn>(ring::cellX(0), ring::cellY(9))->seat = 5; },
         "a pawn of seat 5, which is not in play"},
        // A booking may leave coins below 0 until the next update, not longer.
        {"coins below 0 for two frames", [](test::Driver&) {}, "the coins of seat 1 stayed below 0 for two frames",
         [](test::Driver& d) { d.state().coins[1] = -2; }},
        {"no coins and a glass not refilled", [](test::Driver& d) { d.state().glas[3] = 2; },
         "seat 3 has no coins and a glass of 2 sips", [](test::Driver& d) { d.state().coins[3] = 0; }},
        // A seat without coins that has just reached a sip square keeps that sip until
        // the next frame's refill.
        {"no coins, a sip just taken",
         [&](test::Driver& d) {
             Pawn* p = pawnOf(d, 2);
             const auto* sip = d.world().first<SipSquare>();
             for (int i = 0; i < 36 && (p->x != sip->x || p->y != sip->y); ++i) p->stepOnce();
             d.state().glas[2] = 4;
         },
         "", [](test::Driver& d) { d.state().coins[2] = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::Driver d(3, "[settings]\naantalspelers=2\n");
        d.start();
        d.frames(3);
        sim::Invariants rules;
        rules.begin(3);
        ASSERT_EQ(rules.check(*d.game), "") << "a game as it starts keeps every rule";
        if (c.firstFrame) {
            c.firstFrame(d);
            ASSERT_EQ(rules.check(*d.game), "") << "the first frame alone breaks nothing";
        }
        c.breakIt(d);
        const std::string broken = rules.check(*d.game);
        if (*c.expected) EXPECT_NE(broken.find(c.expected), std::string::npos) << "got: " << broken;
        else EXPECT_EQ(broken, "");
    }
}

TEST(SimRecorder, FramesWithoutInputAreCountedBetweenTheInputLines) {
    sim::InputRecorder rec;
    auto frame = [](std::vector<PointerEvent> evs) {
        FrameInput in;
        in.pointer = std::move(evs);
        return in;
    };
    using T = PointerEvent::Type;
    rec.add({});
    rec.add({});
    rec.add(frame({{T::press, 1328, 496}}));
    rec.add(frame({{T::release, 1328, 496}}));
    rec.add({});
    rec.add({});
    rec.add(frame({{T::move, 200.5, -3}, {T::release, 200.5, -3}}));
    EXPECT_EQ(rec.frames(), 7);
    EXPECT_EQ(rec.script(),
              "frames 2\npress 1328 496\nframes 1\nrelease 1328 496\nframes 3\nmove 200.5 -3\nrelease 200.5 -3\nframes 1\n");
    rec.clear();
    EXPECT_EQ(rec.script(), "");
}

TEST(SimReport, WilsonIntervals) {
    struct Case {
        int k, n;
        double low, high;
    };
    // Values of the 95% Wilson score interval.
    const Case cases[] = {{0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0}, {250, 1000, 0.2241, 0.2779}};
    for (const auto& c : cases) {
        double low = -1, high = -1;
        sim::wilson(c.k, c.n, low, high);
        EXPECT_NEAR(low, c.low, 5e-4) << c.k << "/" << c.n;
        EXPECT_NEAR(high, c.high, 5e-4) << c.k << "/" << c.n;
    }
    double low = -1, high = -1;
    sim::wilson(0, 0, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
}

TEST(SimReport, TablesJsonAndChartsFromTheGames) {
    sim::SimOptions o;
    o.games = 3;
    o.players = 2;
    o.seed = 9;
    o.jobs = 1;
    const auto outcome = sim::simulate(o);
    ASSERT_FALSE(outcome.failure);
    const auto r = sim::summarize(o, outcome);
    const std::string text = sim::textReport(r);
    for (const char* line : {"3 games of 2 players, seeds 9 to 11", "Longest game: seed", "walk the line", "Time model"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const auto j = nlohmann::json::parse(sim::jsonReport(r));
    ASSERT_EQ(j["perGame"].size(), 3u);
    ASSERT_EQ(j["seats"].size(), 2u);
    EXPECT_EQ(j["seats"][0]["wins"].get<int>() + j["seats"][1]["wins"].get<int>(), 3);
    int longest = 0;
    for (const auto& g : j["perGame"]) longest = std::max(longest, g["throws"].get<int>());
    EXPECT_EQ(j["longest"]["throws"], longest);
    // Every minigame by name; those for the whole table with the sips by place.
    for (std::size_t m = 0; m < sim::kMinigames; ++m) {
        const auto& g = j["minigames"][sim::kMinigameNames[m]];
        ASSERT_TRUE(g.contains("visits")) << sim::kMinigameNames[m];
        if (sim::forTheTable(m)) {
            ASSERT_EQ(g["winsByPosition"].size(), 2u) << sim::kMinigameNames[m];
            EXPECT_TRUE(g.contains("sips") && g.contains("coinsLost"));
        } else {
            EXPECT_TRUE(g.contains("won") && g.contains("lost"));
        }
    }

    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(sim::writePlots(r, dir.str() + "/plots", error)) << error;
    for (const char* chart : {"game_length", "win_share", "sips", "coins"}) {
        const std::string svg = dir.read(std::string("plots/") + chart + ".svg");
        EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << chart;
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << chart;
        EXPECT_EQ(svg.find("nan"), std::string::npos) << chart;
    }
    // One bar per seat, each with its interval.
    const std::string wins = dir.read("plots/win_share.svg");
    EXPECT_NE(wins.find("seat 2"), std::string::npos);
    EXPECT_EQ(wins.find("seat 3"), std::string::npos);
}

}  // namespace
}  // namespace tk
