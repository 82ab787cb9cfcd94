/*
 * Reads, checks, merges and writes the house cards file. Loading parses the file into a pack and
 * keeps a second copy, stored, as the state this program last agreed on with the disk. Storing
 * reads the file again under the folder's lock, works out what changed here since stored, applies
 * that to what the file holds now and writes the result. A file that could not be read or set
 * aside clears writable, and from then on nothing is written over it.
 */
#include "state/house_pack.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <tuple>

#include <nlohmann/json.hpp>

#include "storage/atomic_file.h"
#include "storage/folder_lock.h"
#include "engine/json_archive.h"
#include "typeset/utf8.h"
#include "state/versioned_json.h"

namespace tk {

namespace {

constexpr const char* kFormat = "tapkeizer-cards";
// A full pack with every byte escaped stays far below this; anything larger is not ours.
constexpr std::size_t kMaxFileBytes = 4u << 20;
// The file nests three deep (the pack, its list, a card).
constexpr int kMaxDepth = 3;

constexpr auto kKindNames = wordKindNames([](const CardKind& k) { return k.deckName; });
constexpr std::string_view kModeNames[] = {"builtin", "mixed", "house"};

// The index found is cast straight to an enum by the callers, so each table has to keep the order
// of its enum. Matching is exact, and out is untouched when nothing matches.
bool nameIndex(const nlohmann::json& j, std::span<const std::string_view> names, int& out) {
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (s == names[i]) {
            out = static_cast<int>(i);
            return true;
        }
    return false;
}

// "opdrachten, vragen or drinken".
std::string kindList() {
    std::string out;
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (i > 0) out += i + 1 == kKindNames.size() ? " or " : ", ";
        out += kKindNames[i];
    }
    return out;
}

bool readCard(const nlohmann::json& j, HouseCard& card, std::string& error) {
    // Exactly three members, so an unknown extra one is refused instead of being lost at the next
    // write.
    if (!j.is_object() || j.size() != 3 || !j.contains("kind") || !j.contains("taal") || !j.contains("text")) {
        error = "a card is not {kind, taal, text}";
        return false;
    }
    int kind = 0;
    if (!nameIndex(j["kind"], kKindNames, kind)) {
        error = "a card's kind is not " + kindList();
        return false;
    }
    const auto& taal = j["taal"];
    // The value is compared as a long long, before the cast to int below, so a number too large
    // for an int is refused and not cut down to a valid one.
    if (!taal.is_number_integer() || taal.get<long long>() < 0 || taal.get<long long>() > maxHouseLanguage()) {
        error = "a card's taal is not 0 to " + std::to_string(maxHouseLanguage());
        return false;
    }
    if (!j["text"].is_string()) {
        error = "a card's text is not a text";
        return false;
    }
    card.kind = static_cast<HouseKind>(kind);
    card.taal = static_cast<int>(taal.get<long long>());
    card.text = j["text"].get<std::string>();
    // houseCardProblem() returns the end of a sentence, such as "is empty", which is completed
    // here.
    if (const std::string why = houseCardProblem(card.text); !why.empty()) {
        error = "a card's text " + why;
        return false;
    }
    return true;
}

// Returns the storage's ticket, or 0 with error filled when the pack may not be written.
int writeHouseCards(Storage& storage, const HouseCards& cards, std::string& error) {
    if (!cards.writable) {
        error = std::string(kHouseCardsFileName) + " could not be read, so it is not written over";
        return 0;
    }
    return storage.write(kHouseCardsFileName, houseCardsText(cards.pack), error);
}

using CardKey = std::tuple<HouseKind, int, std::string_view>;
// The key only views the card's text, so the card has to outlive the key and stay where it is.
CardKey keyOf(const HouseCard& c) { return {c.kind, c.taal, c.text}; }

}  // namespace

namespace {
std::atomic<int> highestHouseLanguage{kMaxHouseLanguage};
}  // namespace

// Relaxed order is enough because the limit is a single number that publishes no other data.
int maxHouseLanguage() { return highestHouseLanguage.load(std::memory_order_relaxed); }
// The limit never drops below 1, so 0 and 1 stay valid whatever is passed.
void allowHouseLanguagesUpTo(int taal) { highestHouseLanguage.store(std::max(1, taal), std::memory_order_relaxed); }

std::string_view houseKindName(HouseKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::string_view houseModeName(HouseMode mode) { return kModeNames[static_cast<std::size_t>(mode)]; }

// An empty result means the text is fit for a card. The length is counted in bytes, so accented
// letters take more than one.
std::string houseCardProblem(std::string_view text) {
    if (text.empty()) return "is empty";
    if (text.size() > kMaxHouseCardBytes) return "is longer than " + std::to_string(kMaxHouseCardBytes) + " bytes";
    if (!isValidUtf8(text)) return "is not valid UTF-8";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        // Tabs and line breaks lie below 0x20, so they are refused too and a card is one line of
        // text.
        if (c < 0x20 || c == 0x7F || c1) return "holds a control character";
    }
    return {};
}

std::string houseCardsText(const HousePack& pack) {
    // The ordered form keeps the members in the order they are added; the plain json type would
    // sort them by name.
    nlohmann::ordered_json doc;
    doc["format"] = kFormat;
    doc["version"] = kHouseCardsVersion;
    doc["mode"] = std::string(houseModeName(pack.mode));
    doc["cards"] = nlohmann::ordered_json::array();
    for (const auto& c : pack.cards)
        doc["cards"].push_back({{"kind", std::string(houseKindName(c.kind))}, {"taal", c.taal}, {"text", c.text}});
    // Every text was checked when it became a card; a text that slipped past is shown
    // replaced rather than lost with the whole file.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<HousePack> parseHouseCards(std::string_view text, std::string& error) {
    static constexpr VersionedFormat kCardsFormat{kFormat, kHouseCardsVersion, kMaxFileBytes, kMaxDepth, 0, false,
                                                  "not a file of house cards", "", true};
    const auto read = readVersionedJson(text, kCardsFormat, error);
    if (!read) return std::nullopt;
    const nlohmann::json& doc = read->doc;
    // Four members with these two among them; anything beyond the expected set makes the whole
    // file invalid.
    if (doc.size() != 4 || !doc.contains("mode") || !doc.contains("cards")) {
        error = "not {format, version, mode, cards}";
        return std::nullopt;
    }
    HousePack pack;
    int mode = 0;
    if (!nameIndex(doc["mode"], kModeNames, mode)) {
        error = "the mode is not builtin, mixed or house";
        return std::nullopt;
    }
    pack.mode = static_cast<HouseMode>(mode);
    const auto& cards = doc["cards"];
    if (!cards.is_array()) {
        error = "the cards are not a list";
        return std::nullopt;
    }
    // The count is tested before the resize, so an overlong list does not get memory for its
    // cards.
    if (cards.size() > kMaxHouseCards) {
        error = "more than " + std::to_string(kMaxHouseCards) + " cards";
        return std::nullopt;
    }
    pack.cards.resize(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (!readCard(cards[i], pack.cards[i], error)) {
            // Cards are counted from 1 in the message, and one bad card refuses the whole pack.
            error += " (card " + std::to_string(i + 1) + ")";
            return std::nullopt;
        }
    return pack;
}

// Adds the cards of from that into lacks and returns how many, or -1 with into unchanged when the
// total would pass the limit. The mode of into stays.
int mergeHouseCards(HousePack& into, const HousePack& from) {
    using Key = std::tuple<HouseKind, int, std::string_view>;
    std::set<Key> held;
    for (const auto& c : into.cards) held.insert({c.kind, c.taal, c.text});
    std::vector<const HouseCard*> fresh;
    // Each accepted key joins held at once, so a card that stands twice in from is added once.
    for (const auto& c : from.cards)
        if (held.insert({c.kind, c.taal, c.text}).second) fresh.push_back(&c);
    if (into.cards.size() + fresh.size() > kMaxHouseCards) return -1;
    // The lookups are finished by now: growing into.cards may move its texts and leave the views
    // in held dangling.
    for (const auto* c : fresh) into.cards.push_back(*c);
    return static_cast<int>(fresh.size());
}

// A three-way merge. With A, B, C on disk, A, B before and A, D after, the counts are A 1, B 0, C
// 1 and D 1: B was removed here, C came from another program, and the result is A, D, C.
HousePack mergeHouseChanges(const HousePack& onDisk, const HousePack& before, const HousePack& after) {
    // How many of each card the merged pack holds: the file's, plus what this program
    // added, less what it took away (never below none).
    std::map<CardKey, long> count;
    for (const auto& c : onDisk.cards) ++count[keyOf(c)];
    for (const auto& c : after.cards) ++count[keyOf(c)];
    // A card that is in both before and after cancels out, so the file alone decides about it: if
    // another program removed it, it stays removed.
    for (const auto& c : before.cards) --count[keyOf(c)];
    HousePack merged;
    // The file's mode holds unless this program changed the mode itself.
    merged.mode = after.mode != before.mode ? after.mode : onDisk.mode;
    // Uses up one copy per call, so the two passes below together yield each card exactly as often
    // as its count says.
    auto take = [&](const HouseCard& c) {
        const auto it = count.find(keyOf(c));
        if (it == count.end() || it->second <= 0) return;
        --it->second;
        merged.cards.push_back(c);
    };
    // This program's cards come first and in its own order; cards found only in the file follow.
    for (const auto& c : after.cards) take(c);
    for (const auto& c : onDisk.cards) take(c);
    return merged;
}

HouseCards loadHouseCards(Storage& storage) {
    // A damaged file is judged, set aside and replaced while no other program writes.
    const FolderLock lock(storage.folder());
    HouseCards out;
    const std::string path = storage.path(kHouseCardsFileName);
    FileRead file = readStoredFile(path, kMaxFileBytes);
    switch (file.status) {
        case FileRead::Status::missing: return out;
        case FileRead::Status::refused:
        case FileRead::Status::failed:
            // Not ours to replace: left alone, and the game plays on the built-in decks.
            out.writable = false;
            out.notice = file.error;
            std::fprintf(stderr, "tapkeizer: %s; the house cards are not used\n", file.error.c_str());
            return out;
        case FileRead::Status::ok: break;
    }
    std::string why;
    if (auto pack = parseHouseCards(file.data, why)) {
        out.pack = std::move(*pack);
        // The base for the next store: changes are measured against this copy.
        out.stored = out.pack;
        return out;
    }
    std::string error;
    // When the damaged file cannot be set aside, writing is switched off, as its contents would
    // otherwise be lost.
    if (!setAsideDamagedFile(path, file.data, out.setAsideAs, error)) {
        out.writable = false;
        out.notice = kHouseCardsFileName + std::string(" ") + why + "; " + error;
        std::fprintf(stderr, "tapkeizer: %s\n", out.notice.c_str());
        return out;
    }
    // Only the name after the last slash is passed on; without a slash, npos + 1 is 0 and the
    // whole string is used.
    storage.replaced(out.setAsideAs.substr(out.setAsideAs.find_last_of('/') + 1));
    out.notice = why;
    std::fprintf(stderr, "tapkeizer: %s %s, kept as %s; the built-in cards are used\n", kHouseCardsFileName,
                 why.c_str(), out.setAsideAs.c_str());
    // A clean, empty file in its place, so the damaged one is judged only once.
    if (writeHouseCards(storage, out, error) == 0)
        std::fprintf(stderr, "tapkeizer: %s\n", error.c_str());
    return out;
}

int storeHouseCards(Storage& storage, HouseCards& cards, std::string& error) {
    // Called here for its refusal: with writable off it fills error and returns 0 without writing.
    if (!cards.writable) return writeHouseCards(storage, cards, error);
    // Held until the return, so reading, merging and writing happen as one step towards other
    // programs that take this lock.
    const FolderLock lock(storage.folder());
    if (!lock.held()) {
        error = std::string(kHouseCardsFileName) + " not written: " + lock.error();
        return 0;
    }
    // What the file holds now, perhaps changed by another program since it was read.
    HousePack onDisk;
    const std::string path = storage.path(kHouseCardsFileName);
    const FileRead file = readStoredFile(path, kMaxFileBytes);
    if (file.status == FileRead::Status::ok) {
        std::string why;
        auto pack = parseHouseCards(file.data, why);
        // Without a readable file there is nothing to merge with, and writing would destroy
        // whatever the damaged one still holds.
        if (!pack) {
            error = path + " is damaged now (" + why + "), so it is not written over";
            return 0;
        }
        onDisk = std::move(*pack);
    } else if (file.status != FileRead::Status::missing) {
        error = file.error + "; so it is not written over";
        return 0;
    }
    // Work goes on in a copy, so every failure below leaves the caller's cards and their base
    // unchanged.
    HouseCards merged = cards;
    merged.pack = mergeHouseChanges(onDisk, cards.stored, cards.pack);
    // Both packs may fit while their union does not. A file above the limit would be refused by
    // parseHouseCards() at the next load.
    if (merged.pack.cards.size() > kMaxHouseCards) {
        error = "the house cards of two programs together are more than " + std::to_string(kMaxHouseCards);
        return 0;
    }
    const int ticket = writeHouseCards(storage, merged, error);
    if (ticket == 0) return 0;
    cards.pack = merged.pack;
    // The base has to move along with the pack. If a card A added here were written but missing
    // from stored, the next store would count it once from the file and once as new, and the pack
    // would hold it twice.
    cards.stored = std::move(merged.pack);
    return ticket;
}

}  // namespace tk
