// Any bytes as "stats.json": a file is taken whole, writes back to the same text, and a
// game booked on it writes and reads back as well; or it is set aside byte for byte and
// the stats start afresh, naming the copy.
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"
#include "storage/atomic_file.h"
#include "engine/world.h"
#include "state/player_stats.h"
#include "state/shared_state.h"

namespace {

void writesBack(const tk::StatsBook& book, const char* what) {
    const std::string text = tk::statsText(book);
    std::string error;
    const auto again = tk::readStats(text, error);
    tk::fuzz::check(again.has_value(), std::string(what) + " does not read back: " + error);
    tk::fuzz::check(tk::statsText(*again) == text, std::string(what) + " does not write back the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tk::fuzz::DataDir dir;
    static tk::SharedState state;
    static tk::World world(state, dir.services());
    dir.clear();
    tk::fuzz::QuietStderr quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    dir.write(tk::kStatsFileName, bytes);

    tk::StatsLoad load = tk::loadStats(world);
    tk::fuzz::check(load.writable, "a regular file of a sane size is always ours to write");
    if (!load.problem.empty()) {
        // Refused: kept whole under the name the book's note gives, and nothing of it read.
        tk::fuzz::check(load.book.players.empty() && load.book.groups.empty(), "a refused file was half-read");
        const std::string aside = dir.file(load.book.note);
        tk::fuzz::check(!load.book.note.empty() && std::filesystem::exists(aside), "a refused file was lost");
        tk::fuzz::check(tk::readStoredFile(aside).data == bytes, "a refused file was not kept whole");
        return 0;
    }
    writesBack(load.book, "a file read");
    // A game of the first two names booked on it.
    tk::FinishedGame game;
    for (std::size_t i = 0; i < load.book.players.size() && game.names.size() < 2; ++i)
        game.names.push_back(load.book.players[i].name);
    while (game.names.size() < 2) game.names.push_back("Fuzz " + std::to_string(game.names.size()));
    game.winner = 1;
    game.tally.game = "fuzz";
    tk::bookGame(load.book, game);
    writesBack(load.book, "a book with a game booked");
    return 0;
}
