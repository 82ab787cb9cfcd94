// Sound: the cues each frame yields for the game's moments, at the frames they belong
// to; no cue from a restored game; the effects' length, peak and loudness; and the
// worst mix the game can start in one frame, which must not clip.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/squares.h"
#include "state/card_kinds.h"
#include "cards/card_panels.h"
#include "child_process.h"
#include "driver.h"
#include "minigames/line_shapes.h"
#include "minigames/walk_the_line.h"
#include "storage/ini_store.h"
#include "sound/mixer.h"
#include "cues/sound_cues.h"
#include "screens/options_screen.h"
#include "cues/sound_effects.h"
#include "state/shared_state.h"

namespace tk {
namespace {

using Heard = std::vector<std::pair<std::int64_t, Cue>>;

// A driver that writes down every cue of every frame.
struct Listening {
    test::Driver d;
    Heard heard;
    explicit Listening(std::uint64_t seed = 5, const std::string& settings = "") : d(seed, settings) {
        d.afterFrame = [this] {
            for (Cue c : d.game->cues()) heard.push_back({d.world().frameCount(), c});
        };
    }
    std::int64_t now() { return d.world().frameCount(); }
    // The frames a cue came in, from frame `from` on.
    std::vector<std::int64_t> framesOf(Cue cue, std::int64_t from = 0) const {
        std::vector<std::int64_t> out;
        for (const auto& [f, c] : heard)
            if (c == cue && f >= from) out.push_back(f);
        return out;
    }
    std::multiset<Cue> cuesIn(std::int64_t frame) const {
        std::multiset<Cue> out;
        for (const auto& [f, c] : heard)
            if (f == frame) out.insert(c);
        return out;
    }
    // A board whose ring holds one square, on the cell the next throw reaches (the
    // roll is known from a copy of the random source), or none.
    void boardOf(const char* squareKind) {
        d.start();
        d.frames(2);
        for (auto* s : d.world().each<Square>()) d.world().remove(*s);
        d.frames(1);
        if (squareKind) putAhead(squareKind);
    }
    void putAhead(const char* squareKind) {
        Random copy = d.world().rng();
        const int roll = copy.intIn(1, 6);
        const Pawn* pawn = nullptr;
        for (const Pawn* p : d.world().each<Pawn>())
            if (p->seat == d.state().turnSeat()) pawn = p;
        int col = pawn->SpaceX, row = pawn->SpaceY, dir = pawn->Dir;
        for (int i = 0; i < roll; ++i) ring::step(col, row, dir);
        // The board holds one minigame square: the one taken off makes room for this.
        d.state().minigame = 0;
        d.world().createKind(squareKind, ring::cellX(col), ring::cellY(row));
        expectedRoll = roll;
    }
    int expectedRoll = 0;
    // Taps the die; gives the frame of the throw.
    std::int64_t throwDie() {
        d.tap(Die::kKind);
        return now();
    }
};

// --- the board's moments, by the square the pawn lands on ---

struct ArrivalRow {
    const char* name;
    const char* square;  // every cell holds it; nullptr for an empty ring
    Cue cue;             // what the arrival sounds like, besides the hop
};

TEST(SoundCues, ThrowRattlesHopsEachCellLandsAndTheSquareSoundsOnArrival) {
    const ArrivalRow rows[] = {
        {"coin", CoinSquare::kKind, Cue::coin},
        {"sip", SipSquare::kKind, Cue::sip},
        {"do-it card", kDoItCard.square, Cue::cardDoIt},
        {"question card", kQuestionCard.square, Cue::cardQuestion},
        {"drink card", kDrinkCard.square, Cue::cardDrink},
        {"minigame card", MinigameSquare::kKind, Cue::cardMinigame},
        {"empty ring", nullptr, Cue::rattle},
    };
    for (const ArrivalRow& row : rows) {
        SCOPED_TRACE(row.name);
        Listening l;
        l.boardOf(row.square);
        l.heard.clear();
        const std::int64_t t = l.throwDie();
        const int roll = l.d.first<Die>()->Roll;
        if (row.square) {
            ASSERT_EQ(roll, l.expectedRoll);
        }
        l.d.frames(30);
        EXPECT_EQ(l.framesOf(Cue::rattle), std::vector<std::int64_t>{t}) << "the rattle in the frame of the throw";
        std::vector<std::int64_t> hops;
        for (int i = 1; i <= roll; ++i) hops.push_back(t + 3 * i);
        EXPECT_EQ(l.framesOf(Cue::hop), hops) << "a hop for every cell walked";
        EXPECT_EQ(l.framesOf(Cue::land), std::vector<std::int64_t>{t + Die::kTumbleFrames}) << "the face lands as the tumble ends";
        if (row.cue != Cue::rattle) {
            EXPECT_EQ(l.framesOf(row.cue), std::vector<std::int64_t>{t + 3 * roll}) << "as the pawn arrives";
        }
        // Nothing else: the board makes no sound of its own.
        std::set<Cue> kinds;
        for (const auto& [f, c] : l.heard) kinds.insert(c);
        EXPECT_EQ(kinds, (std::set<Cue>{Cue::rattle, Cue::hop, Cue::land, row.cue}));
    }
}

// What reaches the phone's motor: a throw buzzes in its own frame, and of the squares
// a sip buzzes as the pawn arrives, while a coin gives only its sound.
TEST(Vibration, AThrowAndASipBuzzThePhoneAndACoinDoesNot) {
    const struct {
        const char* square;
        bool buzzes;
    } rows[] = {{SipSquare::kKind, true}, {CoinSquare::kKind, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.square);
        Listening l;
        l.boardOf(row.square);
        l.heard.clear();
        const std::int64_t t = l.throwDie();
        const int roll = l.d.first<Die>()->Roll;
        l.d.frames(30);
        std::vector<std::int64_t> buzzes;
        for (const auto& [f, c] : l.heard)
            if (!vibrationPattern(c).empty()) buzzes.push_back(f);
        std::vector<std::int64_t> expected{t};
        if (row.buzzes) expected.push_back(t + 3 * roll);
        EXPECT_EQ(buzzes, expected);
    }
}

TEST(SoundCues, CardOutcomesMinigameGoRefillAndWin) {
    {
        SCOPED_TRACE("completed: the outcome and the coin in the frame of the release");
        Listening l;
        l.boardOf(kDoItCard.square);
        l.throwDie();
        l.d.frames(20);
        l.d.tap(CompletedButton::kKind);
        EXPECT_EQ(l.cuesIn(l.now() - 1), (std::multiset<Cue>{Cue::press}));
        EXPECT_EQ(l.cuesIn(l.now()), (std::multiset<Cue>{Cue::completed, Cue::coin}));
    }
    {
        SCOPED_TRACE("failed with one coin left: coins lost and the glass filled again");
        Listening l;
        l.boardOf(kDrinkCard.square);
        l.d.state().coins[1] = 1;
        l.d.state().glas[1] = 3;
        l.d.frames(1);
        l.heard.clear();
        l.throwDie();
        l.d.frames(20);
        l.d.tap(FailedButton::kKind);
        EXPECT_EQ(l.cuesIn(l.now()), (std::multiset<Cue>{Cue::failed, Cue::coinsLost, Cue::refill}));
    }
    {
        SCOPED_TRACE("the minigame card's go");
        Listening l;
        l.boardOf(MinigameSquare::kKind);
        l.throwDie();
        l.d.frames(20);
        l.d.tap(GoButton::kKind);
        EXPECT_EQ(l.cuesIn(l.now()), (std::multiset<Cue>{Cue::go}));
    }
    {
        SCOPED_TRACE("the last sip wins: the fanfare as the pawn arrives, once");
        Listening l;
        l.boardOf(SipSquare::kKind);
        l.d.state().glas[1] = 1;
        l.d.frames(1);
        l.heard.clear();
        const std::int64_t t = l.throwDie();
        const int roll = l.d.first<Die>()->Roll;
        l.d.frames(60);
        EXPECT_EQ(l.framesOf(Cue::sip), std::vector<std::int64_t>{t + 3 * roll});
        EXPECT_EQ(l.framesOf(Cue::fanfare), std::vector<std::int64_t>{t + 3 * roll});
    }
}

TEST(SoundCues, ButtonsClickOnThePressAndAPromptsOkIsHeard) {
    Listening l;
    l.d.start(screens::kSetup);
    l.d.frames(2);
    l.heard.clear();
    l.d.press("naam_player1");
    l.d.frames(1);
    EXPECT_EQ(l.cuesIn(l.now()), (std::multiset<Cue>{Cue::press}));
    l.d.release("naam_player1");
    l.d.frames(1);
    EXPECT_TRUE(l.cuesIn(l.now()).empty()) << "the release is silent";
    ASSERT_EQ(l.d.world().prompts().openPrompts().size(), 1u);
    const int id = l.d.world().prompts().openPrompts().front().id;
    l.d.answer(id, true, "Anna");
    l.d.frames(1);
    EXPECT_EQ(l.cuesIn(l.now()), (std::multiset<Cue>{Cue::promptOk}));

    // Cancel makes no OK sound.
    l.d.tap("naam_player2");
    const int second = l.d.world().prompts().openPrompts().front().id;
    l.d.answer(second, false, "");
    l.d.frames(1);
    EXPECT_TRUE(l.cuesIn(l.now()).empty());
}

TEST(SoundCues, TogglesGiveASampleAsTheySwitchOnAndNothingAsTheySwitchOff) {
    struct Row {
        const char* toggle;
        const char* start;
        Cue sample;
    } rows[] = {{"sound_onoff", "2", Cue::soundOn}, {"vibratie_onoff", "2", Cue::vibrationOn},
                {"sound_onoff", "1", Cue::rattle}, {"vibratie_onoff", "1", Cue::rattle}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.toggle) + " from " + r.start);
        Listening l(5, std::string("[settings]\ngeluid = ") + r.start + "\nvibr = " + r.start + "\n");
        l.d.start(screens::kOptions);
        l.d.frames(2);
        l.d.tap(r.toggle);
        std::multiset<Cue> expected;
        if (r.sample != Cue::rattle) expected.insert(r.sample);
        EXPECT_EQ(l.cuesIn(l.now()), expected);
        EXPECT_EQ(l.cuesIn(l.now() - 1), (std::multiset<Cue>{Cue::press}));
    }
    // The game's own judgement of the stored value: 1 plays, anything else is silent.
    for (double v : {1.0, 2.0, 0.0, 3.0, -1.0}) {
        test::Driver d;
        d.state().geluid = v;
        d.state().vibr = v;
        EXPECT_EQ(d.game->soundOn(), v == 1.0) << v;
        EXPECT_EQ(d.game->vibrationOn(), v == 1.0) << v;
    }
}

// --- the minigames ---

TEST(SoundCues, WalkTheLineStartsTicksItsPhasesSlipsAndFinishes) {
    Listening l;
    l.d.start(screens::kWalkTheLine);
    l.d.frames(40);
    EXPECT_TRUE(l.heard.empty()) << "no phase ticks while the explanation is read";
    l.d.tap(WalkStartButton::kKind);
    const std::int64_t start = l.now();
    EXPECT_EQ(l.cuesIn(start - 1), (std::multiset<Cue>{Cue::press}));
    EXPECT_EQ(l.cuesIn(start), (std::multiset<Cue>{Cue::lineStart}));
    // The finger goes down on the line's start once the marker can be placed.
    int which = static_cast<int>(l.d.state().lijn);
    const ThickPolyline path = std::get<ThickPolyline>(l.d.world().firstOfKind(lineKind(which))->shape());
    l.d.frames(16);
    l.d.pressAt(path.points.front().x, path.points.front().y);
    l.d.frames(1);
    l.d.frames(3);
    EXPECT_TRUE(l.framesOf(Cue::lineSlip).empty()) << "setting the finger down is no slip";
    // Off the line for a few frames and back: one slip, as the first point is lost
    // (the marker follows the finger at the end of a frame, and the line is checked at
    // the start of the next).
    const std::int64_t off = l.now() + 2;
    l.d.moveTo(path.points.front().x, path.points.front().y - 300);
    l.d.frames(4);
    l.d.moveTo(path.points.front().x, path.points.front().y);
    l.d.frames(4);
    EXPECT_EQ(l.framesOf(Cue::lineSlip), std::vector<std::int64_t>{off});
    // Along the line to its end: the finish.
    for (const Point& p : path.points) {
        l.d.moveTo(p.x, p.y);
        l.d.frames(1);
    }
    const Point end = endBlockPosition();
    l.d.moveTo(end.x, end.y);
    l.d.frames(3);
    EXPECT_EQ(l.framesOf(Cue::lineFinish).size(), 1u);
    EXPECT_TRUE(l.framesOf(Cue::failed).empty());

    // The phases tick every 30 frames, red and blue by turns, from the start on.
    std::vector<std::pair<std::int64_t, Cue>> ticks;
    for (const auto& [f, c] : l.heard)
        if (c == Cue::lineRed || c == Cue::lineBlue) ticks.push_back({f, c});
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_GT(ticks.front().first, start);
    EXPECT_LE(ticks.front().first, start + 30);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].first - ticks[i - 1].first, 30);
        EXPECT_NE(ticks[i].second, ticks[i - 1].second) << "red and blue by turns";
    }
    l.d.frames(90);
    EXPECT_EQ(l.framesOf(Cue::lineRed).size() + l.framesOf(Cue::lineBlue).size(), ticks.size())
        << "silent once the result shows";
}

TEST(SoundCues, WhereIsMyBeerSoundsTheFirstPickOnly) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "the full glass" : "an empty glass");
        Listening l;
        l.d.start(screens::kWhereIsMyBeer);
        l.d.frames(2);
        l.d.tap("start_knop2");
        l.d.frames(1);
        const int beer = static_cast<int>(l.d.state().bierglasminigame);
        const int pick = full ? beer : beer % 3 + 1;
        l.d.tap("beer" + std::to_string(pick));
        EXPECT_EQ(l.cuesIn(l.now()), (std::multiset<Cue>{full ? Cue::beerFound : Cue::beerEmpty}));
        l.d.tap("beer" + std::to_string(pick % 3 + 1));
        EXPECT_TRUE(l.cuesIn(l.now()).empty()) << "a later pick changes nothing";
    }
}

// --- what makes no sound ---

TEST(SoundCues, ARestoredGameReplaysNothing) {
    // Paused in the middle of a hop: the resumed board is taken as it stands.
    Listening l;
    l.boardOf(CoinSquare::kKind);
    l.throwDie();
    l.d.key(Key::back);
    ASSERT_EQ(l.d.world().screenName(), screens::kPause);
    l.d.frames(5);
    l.d.key(Key::back);
    ASSERT_EQ(l.d.world().screenName(), screens::kBoard);
    const std::int64_t resumed = l.now();
    l.d.frames(40);
    for (const auto& [f, c] : l.heard)
        EXPECT_LT(f, resumed) << "heard " << cueName(c) << " at " << f << " after the game was restored";
}

TEST(SoundCues, AGameWithItsCuesOffMakesNone) {
    Listening l;
    l.d.world().setCuesOn(false);
    l.boardOf(SipSquare::kKind);
    l.throwDie();
    l.d.frames(40);
    l.d.tap(Die::kKind);
    l.d.frames(40);
    EXPECT_TRUE(l.heard.empty());
    EXPECT_GT(l.d.state().glas[1] + l.d.state().glas[2], 0);
}

TEST(SoundCues, TheScriptRunnerPrintsThemAmongTheDumpsOnlyWhenAsked) {
    test::TempDir with, without;
    const std::string script = "frames 2\ndump\ntap dobbelsteen\ndump\nframes 20\ndump\ntap dobbelsteen\nframes 30\ndump\n";
    auto run = [&](const test::TempDir& dir, const std::string& flag) {
        dir.write("s.script", script);
        return test::runCommand(std::string(TK_SCRIPT_BIN) + " --data-dir " + dir.str() + " --seed 7 --screen bordspel " +
                                flag + dir.file("s.script"));
    };
    const test::CommandRun plain = run(without, ""), cued = run(with, "--cues ");
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(cued.status, 0);
    std::istringstream lines(cued.out);
    std::string rest;
    std::int64_t lastDump = -1, lastCue = -1;
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::int64_t frame = j["frame"].get<std::int64_t>();
        if (j.contains("cue")) {
            EXPECT_EQ(j.size(), 2u) << line;
            EXPECT_GT(frame, lastDump) << "a frame's cues come before its dump: " << line;
            EXPECT_GE(frame, lastCue);
            lastCue = frame;
            names.push_back(j["cue"]);
            continue;
        }
        EXPECT_GE(frame, lastCue);
        EXPECT_EQ(line.find("\"cue"), std::string::npos) << "no cue in a dump";
        lastDump = frame;
        rest += line + "\n";
    }
    EXPECT_EQ(rest, plain.out) << "without the cues, the output is what it is without the flag";
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names.front(), "rattle");
    EXPECT_EQ(std::count(names.begin(), names.end(), "land"), std::count(names.begin(), names.end(), "rattle"))
        << "every throw lands";
}

// --- the effects ---

TEST(SoundEffects, EachIsShortPeaksBelowMinusOneDbAndTheyAreEquallyLoud) {
    const SoundBank bank;
    double quietest = 0, loudest = -200;
    std::printf("%-14s %8s %9s %9s\n", "effect", "seconds", "peak dB", "RMS dB");
    for (int i = 0; i < kCueCount; ++i) {
        const auto cue = static_cast<Cue>(i);
        const auto& s = bank.effect(cue);
        SCOPED_TRACE(std::string(cueName(cue)));
        if (!cueSounds(cue)) {
            EXPECT_TRUE(s.empty());
            continue;
        }
        ASSERT_FALSE(s.empty());
        const double seconds = static_cast<double>(s.size()) / synth::kSampleRate;
        const double peak = synth::peakDb(s), rms = synth::rmsDb(s);
        std::printf("%-14s %8.3f %9.2f %9.2f\n", std::string(cueName(cue)).c_str(), seconds, peak, rms);
        EXPECT_LE(seconds, cue == Cue::fanfare ? 4.0 : 1.5);
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(peak, -1.0);
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
        // Made from the recipe alone: the same samples every time.
        EXPECT_EQ(renderEffect(cue), s);
    }
    std::printf("loudness from %.2f to %.2f dB RMS\n", quietest, loudest);
    EXPECT_LE(loudest - quietest, 6.0);
}

// A browser renders the effects a piece at a time between frames, all of them in turn:
// each comes out as the bank's, and a long one comes in many small pieces (its notes
// and the rounds of its finish each a piece of their own), never in one go.
TEST(SoundEffects, RenderedAPieceAtATimeAndInTurnEachIsTheSameEffect) {
    const SoundBank bank;
    std::vector<std::unique_ptr<EffectRender>> renders;
    for (int i = 0; i < kCueCount; ++i) renders.push_back(std::make_unique<EffectRender>(static_cast<Cue>(i)));
    std::vector<int> pieces(kCueCount, 0);
    for (bool more = true; more;) {
        more = false;
        for (int i = 0; i < kCueCount; ++i)
            if (!renders[static_cast<std::size_t>(i)]->done()) {
                ++pieces[static_cast<std::size_t>(i)];
                more = renders[static_cast<std::size_t>(i)]->step() || more;
            }
    }
    for (int i = 0; i < kCueCount; ++i) {
        const auto cue = static_cast<Cue>(i);
        SCOPED_TRACE(std::string(cueName(cue)));
        auto& render = *renders[static_cast<std::size_t>(i)];
        EXPECT_TRUE(render.done());
        EXPECT_FALSE(render.step()) << "nothing left once whole";
        EXPECT_EQ(render.take(), bank.effect(cue));
    }
    // The fanfare's ten brass notes, its cymbal and its finish's six steps.
    EXPECT_GE(pieces[static_cast<std::size_t>(Cue::fanfare)], 16);
    EXPECT_GE(pieces[static_cast<std::size_t>(Cue::rattle)], 20) << "every knock of the die a piece";
}

// Mixes the effects of a set of cues from the same sample on; gives the peak.
float mixAtOnce(const SoundBank& bank, const std::vector<Cue>& cues, std::uint64_t& clipped) {
    Mixer mixer(bank);
    for (Cue c : cues) mixer.play(c);
    std::vector<float> out(synth::kSampleRate * 4);
    mixer.mix(out.data(), static_cast<int>(out.size()));
    clipped = mixer.clipped();
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(SoundEffects, TheWorstMixOfOneFrameDoesNotClip) {
    // Whole games on a fixed seed, played through the mixer as a front end does: one
    // frame's cues started, a frame's worth of samples mixed.
    const SoundBank bank;
    Mixer timeline(bank);
    std::map<std::vector<Cue>, int> frameSets;
    std::vector<float> block(synth::kSampleRate / 30);
    float timelinePeak = 0;
    for (std::uint64_t seed : {3, 8, 21}) {
        Listening l(seed);
        l.d.afterFrame = [&] {
            std::vector<Cue> set(l.d.game->cues().begin(), l.d.game->cues().end());
            for (Cue c : set) timeline.play(c);
            timeline.mix(block.data(), static_cast<int>(block.size()));
            for (float v : block) timelinePeak = std::max(timelinePeak, std::fabs(v));
            std::sort(set.begin(), set.end());
            if (!set.empty()) ++frameSets[set];
        };
        l.d.start();
        l.d.frames(2);
        // A table that completes every third card and fails the rest, plays each
        // minigame to a result and throws as soon as it can.
        for (int turn = 0; turn < 400; ++turn) {
            auto& w = l.d.world();
            if (w.screenName() == screens::kBoard) {
                if (w.firstOfKind("win_panel")) break;
                if (w.firstOfKind(CompletedButton::kKind)) l.d.tap(turn % 3 == 0 ? CompletedButton::kKind : FailedButton::kKind);
                else if (w.firstOfKind(GoButton::kKind)) l.d.tap(GoButton::kKind);
                else l.d.tap(Die::kKind);
                l.d.frames(turn % 2 ? 20 : 3);
            } else if (w.screenName() == screens::kWhereIsMyBeer) {
                l.d.tap(w.firstOfKind("start_knop2") ? "start_knop2" : "beer1");
                l.d.frames(3);
                if (w.firstOfKind("terugnaargame")) l.d.tap("terugnaargame");
            } else if (w.screenName() == screens::kWalkTheLine) {
                if (w.firstOfKind(WalkStartButton::kKind)) l.d.tap(WalkStartButton::kKind);
                l.d.frames(20);
                l.d.pressAt(200, 200);
                l.d.frames(40);
                l.d.releaseAt(200, 200);
                l.d.frames(2);
                if (w.firstOfKind("terugnaargame")) l.d.tap("terugnaargame");
            } else if (screens::isMinigame(w.screenName())) {
                // A minigame for the whole table, played to its result: each seat pours
                // or taps once, or holds its coaster past the green.
                for (const char* start : {"start_knop3", "start_knop4", "start_knop5"})
                    if (w.firstOfKind(start)) l.d.tap(start);
                for (const char* kind : {"tap_minigame3", "keg_minigame4"})
                    if (w.firstOfKind(kind)) l.d.tap(kind);
                for (int seat = 1; seat <= 6; ++seat)
                    if (const auto* c = w.firstOfKind(seatKey("viltje", seat))) {
                        const Point p{c->x, c->y};
                        l.d.pressAt(p.x, p.y);
                        l.d.frames(200);
                        l.d.releaseAt(p.x, p.y);
                        l.d.frames(1);
                    }
                l.d.frames(80);
                if (w.firstOfKind("terugnaargame")) l.d.tap("terugnaargame");
            } else {
                break;
            }
        }
    }
    ASSERT_GT(frameSets.size(), 10u) << "the games made sounds in many combinations";
    std::size_t largest = 0;
    for (const auto& [set, n] : frameSets) largest = std::max(largest, set.size());
    EXPECT_GE(largest, 3u);
    std::printf("mixed along the games: peak %.2f dBFS, %llu samples clamped\n", 20 * std::log10(timelinePeak),
                static_cast<unsigned long long>(timeline.clipped()));
    EXPECT_EQ(timeline.clipped(), 0u);
    EXPECT_LT(timelinePeak, 1.0f);

    // Every set of cues one frame gave, started at the same sample; and the sets the
    // game can make in one frame though these games did not: a last sip that wins as a
    // drink card could not open, the die landing with it; a failed card that empties
    // the purse and fills the glass, as a button clicks.
    frameSets[{Cue::land, Cue::hop, Cue::sip, Cue::fanfare}] = 0;
    frameSets[{Cue::land, Cue::hop, Cue::coin, Cue::cardDrink}] = 0;
    frameSets[{Cue::press, Cue::failed, Cue::coinsLost, Cue::refill}] = 0;
    frameSets[{Cue::press, Cue::completed, Cue::coin}] = 0;
    frameSets[{Cue::coinsLost, Cue::refill, Cue::sip, Cue::fanfare}] = 0;
    float worst = 0;
    std::vector<Cue> worstSet;
    for (const auto& [set, n] : frameSets) {
        std::uint64_t clipped = 0;
        const float peak = mixAtOnce(bank, set, clipped);
        EXPECT_EQ(clipped, 0u);
        if (peak > worst) worst = peak, worstSet = set;
    }
    std::string names;
    for (Cue c : worstSet) names += std::string(cueName(c)) + " ";
    std::printf("worst mix of one frame: %speak %.2f dBFS\n", names.c_str(), 20 * std::log10(worst));
    EXPECT_LT(worst, 1.0f);
}

TEST(SoundEffects, TheMixerCutsEverySoundAtOnce) {
    const SoundBank bank;
    Mixer mixer(bank);
    mixer.play(Cue::fanfare);
    mixer.play(Cue::refill);
    std::vector<float> out(480);
    mixer.mix(out.data(), 480);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float v) { return v != 0; }));
    mixer.stopAll();
    EXPECT_FALSE(mixer.playing());
    mixer.mix(out.data(), 480);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
    // More effects than voices: the oldest makes way, none is lost silently mid-frame.
    for (int i = 0; i < Mixer::kVoices + 4; ++i) mixer.play(Cue::coin);
    EXPECT_TRUE(mixer.playing());
    mixer.play(Cue::vibrationOn);  // nothing to hear
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// The volume scales every sound's amplitude linearly: 50 gives half the peak of 100, 0
// is silence; the slider on the options screen sets and stores it.
TEST(Volume, ScalesEverySoundLinearlyInAmplitude) {
    const SoundBank bank;
    auto peakAt = [&](float gain) {
        Mixer mixer(bank);
        mixer.setVolume(gain);
        mixer.play(Cue::fanfare);
        mixer.play(Cue::coin);
        std::vector<float> out(48000);
        mixer.mix(out.data(), static_cast<int>(out.size()));
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        return peak;
    };
    const float full = peakAt(1);
    ASSERT_GT(full, 0.05f);
    EXPECT_NEAR(peakAt(0.5f), full / 2, 1e-6);
    EXPECT_NEAR(peakAt(0.2f), full / 5, 1e-6);
    EXPECT_EQ(peakAt(0), 0.0f) << "silence";
    // The stored number as the factor: 100 where missing, a damaged value never louder.
    struct Case {
        double volume;
        float gain;
    };
    for (const Case c : {Case{100, 1}, Case{50, 0.5f}, Case{0, 0}, Case{250, 1}, Case{-3, 0}, Case{NAN, 1}}) {
        SharedState s;
        s.volume = c.volume;
        EXPECT_FLOAT_EQ(s.volumeGain(), c.gain) << c.volume;
    }
}

TEST(Volume, TheSliderSetsStoresAndStepsIt) {
    test::Driver d(1);
    d.start(screens::kOptions);
    auto* slider = d.world().firstOfKind("volume_slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(d.state().volume, 100) << "full where the file holds none";
    const Shape shape = slider->shape();
    const Box* box = std::get_if<Box>(&shape);
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->bottom - box->top, 144) << "a fingertip's target";
    EXPECT_GE(box->right - box->left, 400);
    const double x = slider->x, y = slider->y;
    // A press at the middle, a drag to the left end and past it, a release.
    d.pressAt(x, y);
    d.frames(1);
    EXPECT_EQ(d.state().volume, 50);
    d.moveTo(x - VolumeSlider::kHalfTrack / 2, y + 60);
    d.frames(1);
    EXPECT_EQ(d.state().volume, 25) << "follows the finger";
    d.moveTo(x - 2 * VolumeSlider::kHalfTrack, y + 200);
    d.frames(1);
    EXPECT_EQ(d.state().volume, 0) << "the end of the track, even off the box";
    d.releaseAt(x - 2 * VolumeSlider::kHalfTrack, y + 200);
    d.frames(1);
    IniStore ini;
    ini.open(d.dir.file("data.ini"));
    EXPECT_EQ(ini.readNumber("settings", "volume", -1), 0) << "stored on the release";
    // A tap near the right end.
    d.tap("volume_slider");
    d.pressAt(x + VolumeSlider::kHalfTrack - 3, y);
    d.frames(1);
    d.releaseAt(x + VolumeSlider::kHalfTrack - 3, y);
    d.frames(1);
    EXPECT_EQ(d.state().volume, 100);
    static_cast<VolumeSlider*>(slider)->step(d.world(), -1);
    EXPECT_EQ(d.state().volume, 95);
    // The next start reads it again.
    d.restartProgram(screens::kMenu);
    EXPECT_EQ(d.state().volume, 95);
}

}  // namespace
}  // namespace tk
