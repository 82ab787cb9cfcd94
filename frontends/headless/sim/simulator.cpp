#include "sim/simulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <time.h>
#include <utility>

#include "board/win_panel.h"
#include "engine/random.h"
#include "game/game.h"
#include "screens/menu_screen.h"
#include "state/screen_names.h"
#include "screens/setup_screen.h"
#include "sim/bot.h"
#include "sim/input_recorder.h"
#include "sim/invariants.h"
#include "sim/screen_view.h"
#include "storage/atomic_file.h"
#include "state/house_pack.h"
#include "state/settings_file.h"
#include "state/snapshot.h"

namespace tk::sim {

namespace {

// A bot that finds nothing to do for this long is lost, which is a fault of its own.
constexpr int kMaxIdleFrames = 900;

// The bot and the language draw from streams of their own, apart from the game's.
std::uint64_t botSeed(std::uint64_t seed) { return seed ^ 0xB07B07B07B07B07BULL; }
int languageFor(const SimOptions& o, std::uint64_t seed) {
    if (o.language >= 1 && o.language <= languageCount()) return o.language;
    Random r(seed ^ 0x1A9A1A9A1A9A1A9AULL);
    return r.intIn(1, languageCount());
}

// Stores settings the way the game's own screens do, leaving a value that is already
// stored alone (every write is made durable, which costs time).
void storeSettings(const std::string& dir, std::initializer_list<std::pair<const char*, double>> values) {
    SettingsFile file(dir);
    for (const auto& [key, value] : values)
        if (!file.has("settings", key) || file.readNumber("settings", key, -1) != value)
            file.writeNumber("settings", key, value);
    file.close();
}

// The house cards and the card packs a run plays with, in a data folder, as the game
// keeps them. A run of the classic pack alone writes no [pakket], as a fresh game has none.
void storeHouseCards(const SimOptions& o, const std::string& dir) {
    std::string error;
    if (!o.houseCards.empty()) writeFileAtomically(dir + "/" + kHouseCardsFileName, o.houseCards, error);
    if (o.packs == PackChoice{}) return;
    SettingsFile file(dir);
    for (int p = 0; p < kCardPackCount; ++p)
        file.writeNumber(kPackSection, std::string(kCardPackNames[static_cast<std::size_t>(p)]),
                         o.packs.on[static_cast<std::size_t>(p)] ? 1 : 0);
    file.close();
}

// A data folder of one's own, removed afterwards.
class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tapkeizer-sim-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~DataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct WorkerResult {
    CoinCurve coins;
    std::optional<Failure> failure;
    std::int64_t frames = 0;
    double frameSeconds = 0;
    double cpuSeconds = 0;
};

// The processor time this thread has used. Read once at each end of a thread's games: a
// busy machine stretches the wall clock, not this.
double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Adds the processor time its thread uses while it lives.
struct CpuTimer {
    double& into;
    double before = threadCpuSeconds();
    ~CpuTimer() { into += threadCpuSeconds() - before; }
};

// One thread's table: one game object, played game after game.
class Table {
public:
    Table(const SimOptions& options, const std::string& dataDir, WorkerResult& out)
        : options_(options), dataDir_(dataDir), out_(out), game_(services()) {
        // Nobody hears the bots' games.
        game_.world.setCuesOn(false);
    }

    Game& game() { return game_; }
    const SimOptions& options() const { return options_; }
    const std::string& dataDir() const { return dataDir_; }

    // Plays game `index`; false when it broke a rule (out_.failure says which).
    bool playGame(std::size_t index, GameResult& result);

    // One frame with this input: recorded, run, tallied and checked.
    void play(const FrameInput& input) {
        recorder_.add(input);
        const auto began = std::chrono::steady_clock::now();
        game_.frame(input);
        out_.frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ++out_.frames;
        if (options_.afterFrame) options_.afterFrame(game_, recorder_.frames());
        tally_.afterFrame(game_);
        if (options_.invariants && broken_.empty()) broken_ = invariants_.check(game_);
    }
    // A tap on a visible element, as a finger does it: press, a frame, release, a frame.
    bool tap(std::string_view kind) {
        look(game_.world, view_);
        const SeenElement* e = view_.find(kind);
        if (!e) return false;
        const Point p = e->centre;
        for (auto type : {PointerEvent::Type::press, PointerEvent::Type::release}) {
            FrameInput in;
            in.pointer.push_back({type, std::round(p.x), std::round(p.y)});
            play(in);
        }
        return true;
    }

private:
    Services services() {
        Services s;
        s.dataDir = dataDir_;
        s.clockSeed = [this] { return clockSeed_; };
        // The bots play on a touch screen: several fingers at once.
        s.touchPoints = [] { return kFingers; };
        return s;
    }
    bool fail(std::size_t index, std::uint64_t seed, std::string what);
    std::string writeReplay(const std::string& dir, std::uint64_t seed, int language, const std::string& note);

    const SimOptions& options_;
    std::string dataDir_;
    WorkerResult& out_;
    std::uint64_t clockSeed_ = 1;
    Game game_;
    bool started_ = false;
    bool lastFinished_ = false;  // the last game ended with its win panel
    int startCount_ = 0;
    InputRecorder recorder_;
    GameTally tally_;
    Invariants invariants_;
    ScreenView view_;
    std::string broken_;
};

// Brings the program from the main menu, where it opens and where every full restart
// leads, to the board of a new game for `players` players, as players do: the new game
// button, the set-up screen's count button, start. False when a button is missing.
bool setUpGame(Table& table, int players) {
    return table.tap(NewGameButton::kKind) && table.tap(CountButton::kindName(players - 1)) &&
           table.tap(StartButton::kKind);
}

bool Table::playGame(std::size_t index, GameResult& result) {
    const std::uint64_t seed = options_.seed + index;
    const int language = languageFor(options_, seed);
    clockSeed_ = seed;
    storeSettings(dataDir_, {{"taal", languageNumber(language)}});
    if (!started_) {
        game_.world.start();
        startCount_ = elementCount(game_);
        started_ = true;
    } else {
        // The last game's win panel: replay, a full restart. A game left unfinished is
        // abandoned with a full restart too, as the pause menu's Menu button and Stop do,
        // which drop the kept game.
        invariants_.begin(options_.players);
        if (lastFinished_) {
            if (!tap(ReplayButton::kKind)) return fail(index, seed, "the win panel has no replay button to tap");
        } else {
            dropKeptGame(game_.world);
            game_.world.fullRestart();
            play({});
        }
        if (!broken_.empty()) return fail(index, seed, broken_);
        if (const int n = elementCount(game_); n != startCount_)
            return fail(index, seed,
                        "after the full restart " + std::to_string(n) + " elements stand, at the program's start " +
                            std::to_string(startCount_));
    }
    recorder_.clear();
    broken_.clear();
    invariants_.begin(options_.players);
    tally_.begin(game_, seed, options_.players, &out_.coins);
    if (!setUpGame(*this, options_.players) || game_.world.screenName() != screens::kBoard)
        return fail(index, seed, "the set-up did not reach the board, it stays on \"" + game_.world.screenName() + "\"");
    if (!broken_.empty()) return fail(index, seed, broken_);

    Bot bot(botSeed(seed), options_.success);
    auto eyes = [this]() -> const ScreenView& {
        look(game_.world, view_);
        return view_;
    };
    while (!tally_.over()) {
        if (recorder_.frames() >= options_.maxFrames) break;  // left unfinished
        play(bot.next(eyes));
        if (!broken_.empty()) return fail(index, seed, broken_);
        if (bot.idleFrames() > kMaxIdleFrames)
            return fail(index, seed, "the bot found nothing to do on screen \"" + game_.world.screenName() + "\"");
    }
    result = tally_.result(options_.time);
    result.booked = game_.state.tally;
    lastFinished_ = result.winner != 0;
    if (result.winner < 0) return fail(index, seed, "the win panel shows while no glass is empty");
    if (result.winner > 0 && game_.state.gewonnen != game_.state.player[result.winner])
        return fail(index, seed, "the win panel names " + game_.state.gewonnen + ", not the seat with the empty glass");
    if (!options_.scriptsDir.empty())
        writeReplay(options_.scriptsDir + "/seed-" + std::to_string(seed), seed, language,
                    "# Game " + std::to_string(index) + ": seat " + std::to_string(result.winner) + " wins\n");
    return true;
}

bool Table::fail(std::size_t index, std::uint64_t seed, std::string what) {
    Failure f;
    f.game = index;
    f.seed = seed;
    f.frame = recorder_.frames();
    f.what = std::move(what);
    f.replayDir = writeReplay(options_.failureDir + "/tapkeizer-sim-failure-" + std::to_string(seed), seed,
                              languageFor(options_, seed), "# Broken in frame " + std::to_string(f.frame) + ": " + f.what + "\n");
    if (!out_.failure || out_.failure->game > index) out_.failure = std::move(f);
    return false;
}

std::string Table::writeReplay(const std::string& dir, std::uint64_t seed, int language, const std::string& note) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    storeSettings(dir, {{"taal", languageNumber(language)}});
    storeHouseCards(options_, dir);
    std::ofstream(dir + "/game.script") << note << "# " << replayCommand(dir, seed) << "\n" << recorder_.script() << "dump\n";
    return dir;
}

}  // namespace

std::string replayCommand(const std::string& dir, std::uint64_t seed) {
    return "tapkeizer-script --data-dir " + dir + " --seed " + std::to_string(seed) + " --fingers " +
           std::to_string(kFingers) + " " + dir + "/game.script";
}

SimOutcome simulate(const SimOptions& options) {
    SimOutcome outcome;
    const auto began = std::chrono::steady_clock::now();
    const std::size_t games = static_cast<std::size_t>(std::max(0, options.games));
    int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::max(1, std::min<int>(jobs, static_cast<int>(std::max<std::size_t>(1, games))));
    outcome.jobs = jobs;
    outcome.games.resize(games);

    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::vector<WorkerResult> results(static_cast<std::size_t>(jobs));
    auto work = [&](WorkerResult& out) {
        CpuTimer cpu{out.cpuSeconds};
        DataFolder folder;
        if (folder.path().empty()) {
            out.failure = Failure{0, options.seed, 0, "cannot make a data folder", ""};
            stop = true;
            return;
        }
        storeHouseCards(options, folder.path());
        Table table(options, folder.path(), out);
        for (std::size_t i; !stop && (i = next.fetch_add(1)) < games;)
            if (!table.playGame(i, outcome.games[i])) stop = true;
            else if (options.afterGame) options.afterGame(i);
    };
    if (jobs == 1) {
        work(results[0]);
    } else {
        std::vector<std::thread> threads;
        for (auto& r : results) threads.emplace_back(work, std::ref(r));
        for (auto& t : threads) t.join();
    }
    for (auto& r : results) {
        outcome.coins.merge(r.coins);
        outcome.frames += r.frames;
        outcome.frameSeconds += r.frameSeconds;
        outcome.cpuSeconds += r.cpuSeconds;
        if (r.failure && (!outcome.failure || r.failure->game < outcome.failure->game)) outcome.failure = r.failure;
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return outcome;
}

}  // namespace tk::sim
