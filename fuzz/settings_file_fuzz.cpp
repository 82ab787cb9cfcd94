// Any bytes at all as "data.ini": the start-up never loses them (a file it cannot use is
// kept whole beside a fresh one), a file it rewrites holds all eighteen keys, and a second
// start changes nothing.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "fuzz_support.h"
#include "storage/folder_lock.h"
#include "storage/ini_store.h"
#include "state/shared_state.h"
#include "state/startup.h"

namespace {

// Section and key of each setting a rewritten file must hold. A key the game starts to save is
// checked only once it is added here.
const std::pair<const char*, const char*> kKeys[] = {
    {"player", "player1"}, {"player", "player2"}, {"player", "player3"}, {"player", "player4"},
    {"player", "player5"}, {"player", "player6"}, {"settings", "aantalspelers"}, {"pauze", "pauze"},
    {"bord", "keuze"},     {"dopjes", "kleur1"},  {"dopjes", "kleur2"},   {"dopjes", "kleur3"},
    {"dopjes", "kleur4"},  {"dopjes", "kleur5"},  {"dopjes", "kleur6"},   {"settings", "taal"},
    {"settings", "geluid"}, {"settings", "vibr"},
};

// Compares bytes, so 0.0 and -0.0 count as different although == calls them equal. Two NaNs count
// as the same whatever their bits.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

bool sameSettings(const tk::SharedState& a, const tk::SharedState& b) {
    bool ok = same(a.aantalspelers, b.aantalspelers) && same(a.bordsp, b.bordsp) && same(a.pauze, b.pauze) &&
              same(a.taal, b.taal) && same(a.geluid, b.geluid) && same(a.vibr, b.vibr);
    // Seats count from 1, so element 0 of both arrays is left out of the comparison.
    for (int seat = 1; seat <= tk::kSeats; ++seat)
        ok = ok && a.player[seat] == b.player[seat] && same(a.kleur[seat], b.kleur[seat]);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tk::fuzz::DataDir dir;
    dir.clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    dir.write("data.ini", input);

    // Two separate states, filled by two starts on the same folder, so the second can only agree
    // with the first through what is on disk.
    tk::SharedState first, second;
    {
        tk::fuzz::QuietStderr quiet;
        tk::variables(first, dir.str());
    }
    const std::string written = dir.read("data.ini");
    std::string setAside;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.str())) {
        // The lock file is not data; counting it would upset the totals expected below.
        if (e.path().filename() == tk::kFolderLockName) continue;
        ++files;
        if (e.path().filename() != "data.ini") setAside = e.path().filename().string();
    }
    // Judged on the input, not on what the start left behind: clean text must leave data.ini
    // alone, damaged text must leave a second file too.
    const bool clean = tk::iniTextFault(input).empty();
    tk::fuzz::check(files == (clean ? 1 : 2), "one file, and one set aside when it was not clean");
    if (!clean) tk::fuzz::check(dir.read(setAside) == input, "the damaged file is kept byte for byte");
    // A clean file that lacks keys passes if it was left untouched; the full set is demanded only
    // after a rewrite.
    if (written != input) {
        tk::IniStore ini;
        ini.open(dir.file("data.ini"));
        tk::fuzz::check(ini.found() == tk::IniStore::Found::clean, "the game writes clean INI text");
        for (const auto& [section, key] : kKeys)
            tk::fuzz::check(ini.hasKey(section, key), std::string("the rewritten file lacks ") + key);
    }

    {
        tk::fuzz::QuietStderr quiet;
        tk::variables(second, dir.str());
    }
    // Compared with the file after the first start, not with the input, since the first start may
    // rewrite it.
    tk::fuzz::check(dir.read("data.ini") == written, "a second start changes nothing");
    tk::fuzz::check(sameSettings(first, second), "a second start reads the same settings");
    return 0;
}
