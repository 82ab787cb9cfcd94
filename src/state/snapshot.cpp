#include "state/snapshot.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "draw/assets.h"
#include "storage/atomic_file.h"
#include "storage/folder_lock.h"
#include "storage/storage.h"
#include "engine/json_archive.h"
#include "engine/world.h"
#include "state/saved_game_lease.h"
#include "state/screen_names.h"
#include "state/settings_file.h"
#include "state/versioned_json.h"

namespace tk {

namespace {

constexpr const char* kFormat = "tapkeizer-snapshot";

std::string hexWord(std::uint64_t v) {
    // Room for 16 digits and the terminating zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// Takes just what hexWord writes: 16 digits with lowercase letters. The output is assigned after
// the last digit has passed, so a refused word leaves it unchanged.
bool fromHexWord(const nlohmann::json& j, std::uint64_t& out) {
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s.size() != 16) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        int d = 0;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return false;
        // Each digit moves the earlier ones up four bits: "ff" at the end of a word of zeros gives
        // 15, then 15 * 16 + 15 = 255. Sixteen digits fill the 64 bits exactly, so none is shifted
        // out.
        v = v << 4 | static_cast<std::uint64_t>(d);
    }
    out = v;
    return true;
}

// Fields added in later versions get their start values here, one version at a time,
// so every older file reads as a file of this version. Version 1 is the first.

// fn on the fields of every element of the kind that lacks the field `missing`.
template <class Fn>
void eachElementWithout(nlohmann::json& doc, const char* kind, const char* missing, Fn fn) {
    const auto it = doc.find("elements");
    if (it == doc.end() || !it->is_array()) return;
    for (auto& e : *it)
        if (e.is_object() && e.contains("kind") && e["kind"] == kind && e.contains("fields") && e["fields"].is_object() &&
            !e["fields"].contains(missing))
            fn(e["fields"]);
}

// The fields a fresh T lists, as JSON.
template <class T>
nlohmann::json freshFields() {
    nlohmann::json out;
    T empty;
    JsonWriter w(out);
    empty.fields(w);
    return out;
}

// The shared state's field set to value where the document lacks it.
void stateFieldOr(nlohmann::json& doc, const std::string& field, int value) {
    if (auto it = doc.find("state"); it != doc.end() && it->is_object() && !it->contains(field)) (*it)[field] = value;
}

// Version 2 guards the die for a few frames after a throw: an older game starts unguarded.
void toVersion2(nlohmann::json& doc) {
    eachElementWithout(doc, "dobbelsteen", "guard", [](nlohmann::json& f) { f["guard"] = 0; });
}

// Version 3 keeps the game's tallies and the win panel's note of a new achievement: a
// game saved before starts with empty tallies.
void toVersion3(nlohmann::json& doc) {
    doc["tallies"] = freshFields<GameTally>();
    eachElementWithout(doc, "win_panel", "badge", [](nlohmann::json& f) {
        f["badge"] = 0;
        f["badgeseat"] = 0;
    });
}

// Version 4 keeps the order of the cards and the count of turns: a game saved before
// deals its cards afresh and counts its turns from here.
void toVersion4(nlohmann::json& doc) {
    doc["draws"] = freshFields<DrawOrder>();
    stateFieldOr(doc, "beurten", 0);
}

// Version 5 brings the minigames for the whole table: each seat's result waiting to be
// booked, and their counts in the tallies. An older game has none of them.
void toVersion5(nlohmann::json& doc) {
    for (int seat = 1; seat <= 6; ++seat) stateFieldOr(doc, seatKey("uitslag", seat), 0);
    const nlohmann::json fresh = freshFields<GameTally>();
    if (auto it = doc.find("tallies"); it != doc.end() && it->is_object())
        for (const auto& [key, value] : fresh.items())
            if (!it->contains(key)) (*it)[key] = value;
}

// Version 6 counts the water rounds shown: an older game has shown none.
void toVersion6(nlohmann::json& doc) { stateFieldOr(doc, "waterrondes", 0); }

// Version 7 brings the undo button after a card's outcome (ongedaan), an element with
// the moment before the outcome as a snapshot's text. An older game shows none, and
// nothing else changed.
void toVersion7(nlohmann::json&) {}

// kMigrations[v - 1] brings a document of version v to v + 1.
using Migration = void (*)(nlohmann::json&);
constexpr Migration kMigrations[] = {toVersion2, toVersion3, toVersion4, toVersion5, toVersion6, toVersion7};
static_assert(std::size(kMigrations) == kSnapshotVersion - 1, "every version but the first has its way up");

bool migrate(nlohmann::json& doc, int from, std::string& error) {
    for (int v = from; v < kSnapshotVersion; ++v) {
        if (v < 1) {
            error = "no way from snapshot version " + std::to_string(v);
            return false;
        }
        kMigrations[v - 1](doc);
    }
    return true;
}

// What a running game's common state can hold; anything else could reach undefined
// behaviour (a frame cast to a whole number) or a table's end.
bool commonStateIsSound(const Element& e, std::string& error) {
    // A NaN needs the isfinite test, because the size comparison is false for it and would let it
    // through.
    const double reals[] = {e.x, e.y, e.frame, e.frameSpeed, e.scaleX, e.scaleY, e.angle, e.alpha};
    for (double v : reals)
        if (!std::isfinite(v) || std::fabs(v) > 1e9) {
            error = "element " + e.kind + ": a position, frame or scale out of range";
            return false;
        }
    for (int t : e.timers())
        if (t < -1 || t > 100000000) {
            error = "element " + e.kind + ": a timer out of range";
            return false;
        }
    // An element without an image passes; a name that is given must be in the manifest.
    if (!e.image.empty() && !AssetManifest::builtIn().find(e.image)) {
        error = "element " + e.kind + ": no image \"" + e.image + "\"";
        return false;
    }
    return true;
}

// Builds one element in a fixed order: the world makes it from its kind, the common fields are
// read from the outer object and checked, and then its own fields are read from "fields". Gives
// null with the reason at the first failure, and the half-read element is dropped.
std::unique_ptr<Element> readElement(const nlohmann::json& j, const World& world, std::string& error) {
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string()) {
        error = "an element without a kind";
        return nullptr;
    }
    const std::string kind = j["kind"].get<std::string>();
    auto e = world.makeElement(kind);
    if (!e) {
        error = "unknown kind \"" + kind + "\"";
        return nullptr;
    }
    JsonReader common(j);
    e->commonFields(common);
    if (!common.ok() || e->kind != kind) {
        error = "element " + kind + ": " + common.firstError();
        return nullptr;
    }
    if (!commonStateIsSound(*e, error)) return nullptr;
    // Uses find because the document is const here, and indexing a const JSON object with a
    // missing key is undefined behaviour.
    const auto fields = j.find("fields");
    if (fields == j.end()) {
        error = "element " + kind + ": no fields";
        return nullptr;
    }
    JsonReader own(*fields);
    e->fields(own);
    if (!own.ok()) {
        error = "element " + kind + ": " + own.firstError();
        return nullptr;
    }
    return e;
}

// Fills the board's layers in place, so a failure at the second layer leaves the first one
// changed. That does no harm, as the caller then discards the whole board.
bool readBackgrounds(const nlohmann::json& j, Screen& board, std::string& error) {
    if (!j.is_array() || j.size() != board.backgrounds.size()) {
        error = "backgrounds: not two layers";
        return false;
    }
    for (std::size_t i = 0; i < board.backgrounds.size(); ++i) {
        const auto& layer = j[i];
        auto& bg = board.backgrounds[i];
        JsonReader r(layer);
        r("image", bg.image);
        r("x", bg.x);
        r("y", bg.y);
        if (!r.ok() || !std::isfinite(bg.x) || !std::isfinite(bg.y) ||
            (!bg.image.empty() && !AssetManifest::builtIn().find(bg.image))) {
            error = "backgrounds: layer " + std::to_string(i) + " is not sound";
            return false;
        }
    }
    return true;
}

}  // namespace

namespace {

std::string snapshotOf(World& world, const std::string& screen, const std::array<Background, 2>& layers,
                       const std::vector<Element*>& live) {
    nlohmann::json doc;
    doc["format"] = kFormat;
    doc["version"] = kSnapshotVersion;
    doc["screen"] = screen;
    nlohmann::json state;
    JsonWriter sw(state);
    world.state().fields(sw);
    doc["state"] = std::move(state);
    nlohmann::json tallies;
    JsonWriter tw(tallies);
    world.state().tally.fields(tw);
    doc["tallies"] = std::move(tallies);
    nlohmann::json draws;
    JsonWriter dw(draws);
    world.state().draws.fields(dw);
    doc["draws"] = std::move(draws);
    nlohmann::json words = nlohmann::json::array();
    for (auto w : world.rng().state()) words.push_back(hexWord(w));
    doc["random"] = std::move(words);
    doc["nextId"] = world.nextId();
    nlohmann::json backgrounds = nlohmann::json::array();
    for (const auto& bg : layers) backgrounds.push_back({{"image", bg.image}, {"x", bg.x}, {"y", bg.y}});
    doc["backgrounds"] = std::move(backgrounds);
    nlohmann::json elements = nlohmann::json::array();
    for (Element* e : live) elements.push_back(elementJson(*e));
    doc["elements"] = std::move(elements);
    return dumpJson(doc);
}

}  // namespace

std::string snapshotText(World& world) {
    return snapshotOf(world, world.screenName(), {world.background(0), world.background(1)}, world.live());
}

std::string restingSnapshotText(World& world, const Screen& board) {
    std::vector<Element*> live;
    for (const auto& e : board.elements)
        if (!e->removed()) live.push_back(e.get());
    return snapshotOf(world, board.name, board.backgrounds, live);
}

int writeSnapshot(World& world, std::string& error) { return writeSnapshotText(world, snapshotText(world), error); }

int writeSnapshotText(World& world, const std::string& text, std::string& error) {
    // Only the owner of the folder's saved game replaces it, and checks so under the lock.
    const FolderLock lock(world.dataDir());
    if (!lock.held()) {
        error = lock.error();
        return 0;
    }
    if (!holdsSavedGameLease(world.dataDir(), lock)) {
        error = "another program keeps its game in this folder, so this one is not written";
        return 0;
    }
    // A file that could not be read back would be a saved game lost.
    if (text.size() > kSnapshotMaxBytes) {
        error = "the game would be larger than can be read back";
        return 0;
    }
    return world.storage().write(kSnapshotFileName, text, error);
}

namespace {

void keepingFailed(World& world, const std::string& why) {
    GameKeeping& k = gameKeeping(world);
    if (k.failureSaid) return;
    k.failureSaid = true;
    k.failureShown = kKeepFailureFrames;
    std::fprintf(stderr, "tapkeizer: the running game could not be kept: %s\n", why.c_str());
}

// The flag once the snapshot is kept; the file is written only when it holds another value.
void setFlagWhenKept(World& world) {
    GameKeeping& k = gameKeeping(world);
    if (!k.flagDue) return;
    const Persistence kept = k.ticket ? world.storage().outcome(k.ticket) : Persistence::failed;
    if (kept == Persistence::pending) return;
    k.flagDue = false;
    if (kept != Persistence::persisted) return keepingFailed(world, "the snapshot was not kept");
    k.failureSaid = false;
    if (k.flagKept) return;
    SettingsFile file(world.dataDir(), &world.storage());
    if (file.readNumber("pauze", "pauze", 0) != 1 && !file.writeSavedGameFlag(1))
        return keepingFailed(world, "another program keeps its game in this folder");
    if (!file.close()) return keepingFailed(world, "the saved-game flag could not be written");
    k.flagKept = true;
}

void writeWished(World& world) {
    GameKeeping& k = gameKeeping(world);
    if (!k.wanted || !k.live || world.screenName() != screens::kBoard) return;
    if (k.ticket && world.storage().outcome(k.ticket) == Persistence::pending) return;  // one in flight
    k.wanted = false;
    // A program that does not own the folder's saved game keeps nothing, and said so once
    // when its game began (the board's note).
    if (!ownsSavedGame(world)) return;
    std::string text = snapshotText(world);
    const std::size_t hash = std::hash<std::string>{}(text);
    if (hash == k.written) return;
    std::string error;
    const int ticket = writeSnapshotText(world, text, error);
    if (!ticket) return keepingFailed(world, error);
    k.ticket = ticket;
    k.written = hash;
    k.flagDue = true;
}

}  // namespace

void beginKeptGame(World& world) {
    GameKeeping& k = gameKeeping(world);
    k.live = true;
    k.wanted = false;
    k.written = 0;
    k.flagKept = false;
}

void wishToKeepGame(World& world) {
    if (GameKeeping& k = gameKeeping(world); k.live) k.wanted = true;
}

void keepGameAtFrameEnd(World& world) {
    GameKeeping& k = gameKeeping(world);
    if (k.failureShown > 0) --k.failureShown;
    // The flag of the write before, then the next write.
    setFlagWhenKept(world);
    writeWished(world);
    setFlagWhenKept(world);
}

void keepGameNow(World& world) {
    wishToKeepGame(world);
    setFlagWhenKept(world);
    writeWished(world);
    setFlagWhenKept(world);
}

void dropKeptGame(World& world) {
    GameKeeping& k = gameKeeping(world);
    k.live = k.wanted = k.flagDue = k.flagKept = false;
    world.state().pauze = 0;
    SettingsFile file(world.dataDir(), &world.storage());
    if (file.readNumber("pauze", "pauze", 0) != 0) file.writeSavedGameFlag(0);
    file.close();
}

std::optional<LoadedGame> readSnapshot(const std::string& text, const World& world, std::string& error) {
    static constexpr VersionedFormat kSnapshotFormat{kFormat,          kSnapshotVersion,  kSnapshotMaxBytes,
                                                     kSnapshotMaxDepth, kSnapshotMaxItems, false,
                                                     "not a snapshot",  "snapshot "};
    auto read = readVersionedJson(text, kSnapshotFormat, error);
    if (!read) return std::nullopt;
    nlohmann::json& doc = read->doc;
    if (!migrate(doc, read->version, error)) return std::nullopt;
    if (!doc.contains("screen") || doc["screen"] != screens::kBoard) {
        error = "not a snapshot of the board";
        return std::nullopt;
    }

    LoadedGame game;
    if (!doc.contains("state")) {
        error = "no shared state";
        return std::nullopt;
    }
    JsonReader state(doc["state"]);
    game.state.fields(state);
    if (!state.ok()) {
        error = "state: " + state.firstError();
        return std::nullopt;
    }
    if (!doc.contains("tallies") || !doc["tallies"].is_object()) {
        error = "no tallies";
        return std::nullopt;
    }
    JsonReader tallies(doc["tallies"]);
    game.state.tally.fields(tallies);
    if (!tallies.ok() || !game.state.tally.sound()) {
        error = "tallies: " + (tallies.ok() ? std::string("a count out of range") : tallies.firstError());
        return std::nullopt;
    }
    if (!doc.contains("draws") || !doc["draws"].is_object()) {
        error = "no draws";
        return std::nullopt;
    }
    JsonReader draws(doc["draws"]);
    game.state.draws.fields(draws);
    if (!draws.ok() || !game.state.draws.sound()) {
        error = "draws: " + (draws.ok() ? std::string("an order out of range") : draws.firstError());
        return std::nullopt;
    }
    const auto& words = doc["random"];
    if (!words.is_array() || words.size() != game.random.size()) {
        error = "random: not four words";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < game.random.size(); ++i)
        if (!fromHexWord(words[i], game.random[i])) {
            error = "random: not a word of 16 hex digits";
            return std::nullopt;
        }
    if (game.random == std::array<std::uint64_t, 4>{}) {
        error = "random: the all-zero state";
        return std::nullopt;
    }
    if (!doc.contains("nextId") || !doc["nextId"].is_number_integer()) {
        error = "no next identifier";
        return std::nullopt;
    }
    const auto nextId = doc["nextId"].get<long long>();
    if (nextId < 0 || nextId > 2000000000) {
        error = "next identifier out of range";
        return std::nullopt;
    }
    game.nextId = static_cast<int>(nextId);

    game.board = std::make_unique<Screen>();
    game.board->name = screens::kBoard;
    if (!doc.contains("backgrounds")) {
        error = "no backgrounds";
        return std::nullopt;
    }
    if (!readBackgrounds(doc["backgrounds"], *game.board, error)) return std::nullopt;
    const auto& elements = doc["elements"];
    if (!elements.is_array() || elements.size() > kSnapshotMaxElements) {
        error = "elements: not a list of a sound size";
        return std::nullopt;
    }
    std::unordered_set<int> ids;
    for (const auto& j : elements) {
        auto e = readElement(j, world, error);
        if (!e) return std::nullopt;
        // Identifiers stay unique and below the next one, as the world hands them out.
        if (e->id < 0 || e->id >= game.nextId) {
            error = "element " + e->kind + ": identifier out of range";
            return std::nullopt;
        }
        if (!ids.insert(e->id).second) {
            error = "element " + e->kind + ": identifier used twice";
            return std::nullopt;
        }
        game.board->elements.push_back(std::move(e));
    }
    return game;
}

void installGame(World& world, LoadedGame&& game) {
    // The group's house cards (and their mode) and the options in force belong to the
    // players, not to a game: they stay as they are in memory, read from their files,
    // so cards added since the save are in play and a sound switched off stays off. The
    // snapshot's copies of the options are only read, for older files.
    SharedState& s = world.state();
    HouseCards house = std::move(s.house);
    const double taal = s.taal, geluid = s.geluid, vibr = s.vibr;
    const PackChoice packs = s.packs;
    const double water = s.water, welkom = s.welkom;
    s = std::move(game.state);
    s.house = std::move(house);
    s.taal = taal;
    s.geluid = geluid;
    s.vibr = vibr;
    // Likewise the card packs in play, water rounds and the first start's notice.
    s.packs = packs;
    s.water = water;
    s.welkom = welkom;
    world.rng().setState(game.random);
    world.installKeptScreen(std::move(game.board), game.nextId);
    world.goTo(screens::kBoard);
    beginKeptGame(world);
}

RestoreResult restoreSnapshot(World& world, std::string& error) {
    FileRead file = readStoredFile(world.dataPath(kSnapshotFileName), kSnapshotMaxBytes);
    if (file.status != FileRead::Status::ok) {
        error = file.error;
        // A missing file is told apart from one that exists but cannot be used; a read error
        // counts as refused.
        return file.status == FileRead::Status::missing ? RestoreResult::missing : RestoreResult::refused;
    }
    auto game = readSnapshot(file.data, world, error);
    if (!game) return RestoreResult::refused;
    installGame(world, std::move(*game));
    return RestoreResult::restored;
}

namespace {
struct PauseSnapshot final : WorldPart {
    int ticket = 0;
};
struct Keeping final : WorldPart {
    GameKeeping keeping;
};
}  // namespace

GameKeeping& gameKeeping(World& world) { return world.part<Keeping>().keeping; }

int pauseSnapshotTicket(World& world) { return world.part<PauseSnapshot>().ticket; }
void setPauseSnapshotTicket(World& world, int ticket) { world.part<PauseSnapshot>().ticket = ticket; }

void pauseGame(World& world) {
    std::string error;
    setPauseSnapshotTicket(world, writeSnapshot(world, error));
    if (!pauseSnapshotTicket(world)) std::fprintf(stderr, "tapkeizer: the game was not saved: %s\n", error.c_str());
    world.goTo(screens::kPause);
}

void resumeGame(World& world) {
    // The file in the data folder is whole once its write returned, whatever becomes of
    // the copy a browser keeps.
    std::string error;
    const bool written = pauseSnapshotTicket(world) != 0;
    if (written && restoreSnapshot(world, error) == RestoreResult::restored) return;
    if (written) std::fprintf(stderr, "tapkeizer: the paused game could not be read back: %s\n", error.c_str());
    world.goTo(screens::kBoard);
}

}  // namespace tk
