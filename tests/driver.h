#pragma once
// Drives the core frame by frame for tests: a fresh data folder, a fixed seed, taps on
// elements by kind, and the state to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "board/squares.h"
#include "engine/world.h"
#include "game/game.h"
#include "state/screen_names.h"

namespace tk::test {

// A data folder of its own for each test (and for each of a test's folders), removed
// afterwards.
class TempDir {
public:
    TempDir() {
        static int made = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "tk";
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / ("tapkeizer-test-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path path_;
};

class Driver {
public:
    // persist stands for a front end whose writes are safe only when it answers later.
    explicit Driver(std::uint64_t seed = 1, const std::string& settings = "", Storage::Persist persist = {}) {
        if (!settings.empty()) dir.write("data.ini", settings);
        Services s;
        s.dataDir = dir.str();
        s.persist = std::move(persist);
        s.clockSeed = [seed] { return seed; };
        s.quit = [this] { ++quits; };
        services_ = s;
        game = std::make_unique<Game>(s);
    }
    // A front end that keeps each written file a little later and answers for it (a
    // browser): persist is told of every write, the test answers through
    // storage().settle(). Called before start().
    // A device that follows n fingers at once (the driver's default is one pointer).
    // Called before start().
    void touchPoints(int n) {
        services_.touchPoints = [n] { return n; };
        game = std::make_unique<Game>(services_);
    }
    void persistLater(Storage::Persist persist) {
        services_.persist = std::move(persist);
        game = std::make_unique<Game>(services_);
    }
    // The game run on another driver's data folder, as a second program on the same
    // folder would be. Called before start().
    void shareFolder(const std::string& folder) {
        services_.dataDir = folder;
        game = std::make_unique<Game>(services_);
    }
    // The program closed and started again on the same data folder; a clock that shows
    // another time, when given.
    void restartProgram(const std::string& screen, std::optional<std::uint64_t> clock = std::nullopt) {
        if (clock) services_.clockSeed = [c = *clock] { return c; };
        game = std::make_unique<Game>(services_);
        next_ = {};
        start(screen);
    }
    // Starts the game on a screen: the board unless told otherwise, for the tests of
    // the board; the program itself opens on the main menu (screens::kMenu). A full
    // restart comes back to the same screen.
    void start(const std::string& screen = screens::kBoard) {
        game->setFirstScreen(screen);
        game->world.start();
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            game->frame(next_);
            next_ = {};
            if (afterFrame) afterFrame();
        }
    }
    // Runs after every frame (a test that listens to each frame's sound cues).
    std::function<void()> afterFrame;
    void pressAt(double x, double y, int finger = 1) { next_.pointer.push_back({PointerEvent::Type::press, x, y, finger}); }
    void releaseAt(double x, double y, int finger = 1) {
        next_.pointer.push_back({PointerEvent::Type::release, x, y, finger});
    }
    void moveTo(double x, double y) { next_.pointer.push_back({PointerEvent::Type::move, x, y}); }
    Point centre(const std::string& kind, int index = 0) {
        auto list = world().ofKind(kind);
        if (static_cast<std::size_t>(index) >= list.size()) {
            ADD_FAILURE() << "no live " << kind << " " << index;
            return {-1000, -1000};
        }
        return centreOf(list[static_cast<std::size_t>(index)]->shape());
    }
    void press(const std::string& kind, int index = 0) {
        const Point p = centre(kind, index);
        pressAt(p.x, p.y);
    }
    void release(const std::string& kind, int index = 0) {
        const Point p = centre(kind, index);
        releaseAt(p.x, p.y);
    }
    // Press, one frame, release, one frame.
    void tap(const std::string& kind, int index = 0) {
        const Point p = centre(kind, index);
        pressAt(p.x, p.y);
        frames(1);
        releaseAt(p.x, p.y);
        frames(1);
    }
    // An answer to the text prompt `id`, delivered in the next frame.
    void answer(int id, bool accepted, std::string text) { next_.answers.push_back({id, accepted, std::move(text)}); }
    void keyDown(Key k) { next_.keys.push_back({k, true}); }
    void keyUp(Key k) { next_.keys.push_back({k, false}); }
    void key(Key k) {
        next_.keys.push_back({k, true});
        frames(1);
        next_.keys.push_back({k, false});
        frames(1);
    }

    // Takes every square off the ring, for tests of the die and the pawns alone.
    void clearRing() {
        for (auto* square : world().each<Square>()) world().remove(*square);
    }

    SharedState& state() { return game->state; }
    World& world() { return game->world; }
    template <typename T>
    T* first() { return world().first<T>(); }

    TempDir dir;
    std::unique_ptr<Game> game;
    int quits = 0;  // how often the game asked to end the program

private:
    Services services_;
    FrameInput next_;
};

}  // namespace tk::test
