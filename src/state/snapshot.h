#pragma once
// "pauze.dat": the snapshot of the whole running game, written when the board is left
// for the pause menu and restored by the pause menu's Back and the main menu's continue.
//
// The file is one JSON object (its keys in any order) with these fields:
//   "format"   "tapkeizer-snapshot", so another file is never taken for one
//   "version"  kSnapshotVersion; an older version is brought up to date on reading
//              (fields added since take their start values), a newer one is refused.
//              Every version's file stays readable: tests/data holds one of each.
//   "screen"   the screen to return to, always "bordspel"
//   "state"    every shared field under its own name (the language texts in force
//              included), as the shared state lists them
//   "random"   the random source's four state words, as 16 hex digits each, so the
//              game goes on drawing exactly as it would have
//   "nextId"   the identifier the next new element gets
//   "backgrounds"  the board's two picture layers: [{"image", "x", "y"}, ...]
//   "tallies"  what each seat did in the game so far (game_tally.h), for the players'
//              stats; since version 3, and an older file reads with none
//   "draws"    the order in which each kind of card comes up (card_packs.h); since
//              version 4, and an older file reads with none, so its cards are dealt
//              afresh (as is its count of turns, "beurten" in the state); since
//              version 6 the state counts the water rounds shown ("waterrondes")
//   "elements" every element of the board in its order (which decides touches and which
//              of two squares makes way): its common state (kind, id, position, image,
//              frame, frame speed, scale, angle, tint, alpha, visible, layer, timer0..3)
//              and "fields", its own fields
//
// Reading checks everything that could crash the game or reach outside a table (a
// known kind, images from the manifest, finite positions and frames, timers in range,
// the size and nesting of the document) and takes all of the file or none of it. Any
// value a running game can hold is taken as it stands, a hand-edited player count or
// language among them.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "state/shared_state.h"

namespace tk {

class World;
struct Screen;

inline constexpr const char* kSnapshotFileName = "pauze.dat";
inline constexpr int kSnapshotVersion = 7;
// The largest "pauze.dat" read or written. A real game's is about 20 KB; six names of
// kMaxNameBytes each, all of control characters (six bytes each in JSON), in every
// field and element that holds a name, stay far below it (tests/test_snapshot.cpp
// measures the largest). A larger file is refused as too large.
inline constexpr std::size_t kSnapshotMaxBytes = 1u << 20;
// A board holds some sixty elements.
inline constexpr std::size_t kSnapshotMaxElements = 10000;
// Lists, objects and their entries (json_archive.h, shapeWithin), counted before the
// file is parsed, so reading it costs memory of a small multiple of its cap: the
// largest real game has under 2,000.
inline constexpr std::size_t kSnapshotMaxItems = 20000;
inline constexpr int kSnapshotMaxDepth = 16;

// The running game as the snapshot's JSON text. The board must be the current screen.
std::string snapshotText(World& world);
// The same of the kept board while it rests (a change made from the pause menu).
std::string restingSnapshotText(World& world, const Screen& board);

// Writes the snapshot to "pauze.dat" and gives the write's storage ticket; 0 (with the
// reason) when it could not be written, and then the old file stays as it was. Every
// write of "pauze.dat" goes through here, the pause's and the automatic ones alike.
int writeSnapshot(World& world, std::string& error);
int writeSnapshotText(World& world, const std::string& text, std::string& error);

// The running game kept at every turn (World::keeping). The board wishes for a write
// when the turn passes and when a card's or a minigame's result settles; the page being
// hidden or closed and the desktop window being closed write at once. Each write sets
// the saved-game flag once the snapshot is kept, so the main menu offers continue after
// any restart. At most one automatic write is in flight: a wish while one is pending
// waits for it and then writes the game as it stands by then. A write that fails is
// said once (stderr, and a line on the board) and play goes on.
void beginKeptGame(World& world);   // a game begins or comes back on the board
void wishToKeepGame(World& world);  // the board's moments: ignored unless a game is live
void keepGameAtFrameEnd(World& world);
void keepGameNow(World& world);     // the page hides or closes, the window closes
// The pause menu's Menu + Stop and a win: the kept game is dropped, the flag set to 0.
void dropKeptGame(World& world);
// Frames the board says that keeping the game failed.
inline constexpr int kKeepFailureFrames = 120;

// A snapshot read and checked, not yet in force.
struct LoadedGame {
    SharedState state;
    std::array<std::uint64_t, 4> random{};
    std::unique_ptr<Screen> board;
    int nextId = 0;
};

// Reads a snapshot's text; nullopt (with the reason) for anything that is not a whole,
// valid snapshot of this version or an older one.
std::optional<LoadedGame> readSnapshot(const std::string& text, const World& world, std::string& error);

// Puts a loaded game in force: the whole shared state but the house cards and the
// options in force (language, sound, vibration), the random source and the kept board;
// then goes to the board, which carries on where the snapshot was taken. The caller
// applies the language's texts when they may differ from the snapshot's.
void installGame(World& world, LoadedGame&& game);

enum class RestoreResult { restored, missing, refused };

// Reads "pauze.dat" and, when it is whole and valid, installs it. Otherwise nothing of
// it is used and the file is left on disk as it is.
RestoreResult restoreSnapshot(World& world, std::string& error);

// The running game kept in the data folder as it goes: the board wishes for a write when
// the turn passes or a result settles, and the write comes at the frame's end, one at a
// time. Like the storage tickets it is no part of the game: not saved, not dumped; each
// world keeps its own (gameKeeping).
struct GameKeeping {
    bool live = false;       // a game runs on the board that may be kept (not won, not stopped)
    bool wanted = false;     // a write is wished for
    int ticket = 0;          // the storage ticket of the last automatic write
    bool flagDue = false;    // the saved-game flag waits for that write to be kept
    bool flagKept = false;   // the flag is set for this game: the file is not opened again
    std::size_t written = 0; // the last text written, hashed: an unchanged game is not written again
    bool failureSaid = false;  // a failure was said; said again only after a write is kept
    int failureShown = 0;    // frames the board still says that the game could not be kept
};
GameKeeping& gameKeeping(World& world);

// The board's back key and menu button: the snapshot is written and the pause menu
// opens, also when the file could not be written (the kept board then waits in memory).
void pauseGame(World& world);

// The storage ticket (storage.h) of the snapshot written when the board was last left
// for the pause menu (or changed from it), 0 when it could not be written; Back and
// Save go by it. It is kept with the world, no part of the game.
int pauseSnapshotTicket(World& world);
void setPauseSnapshotTicket(World& world, int ticket);

// The pause menu's Back and back key: the snapshot just written comes back; when it
// was not written, or cannot be read again, the kept board comes back as it rests.
void resumeGame(World& world);

}  // namespace tk
