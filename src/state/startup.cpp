#include "state/startup.h"

#include <cctype>

#include "state/pawn_colours.h"
#include "state/settings_file.h"

namespace tk {

double languageFromSystem(const std::vector<std::string>& languages) {
    for (const std::string& tag : languages) {
        // The language is the tag's first part ("de" of "de-AT", "en" of "en_GB.UTF-8").
        std::string code = tag.substr(0, tag.find_first_of("-_.@"));
        for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (code == "de") return 3;
        if (code == "en") return 2;
        if (code == "nl") return 1;
    }
    return 1;
}

void variables(SharedState& s, const std::string& dataDir, Storage* storage, const SystemPrefs& system) {
    // 1. The running game starts over.
    s.minigame = s.volmin = s.vermin = s.debug = 0;
    s.scr = 25;
    s.minigamespeler = s.lijn = s.bierglasminigame = s.winminigame2 = 0;
    s.beurt = 1;
    s.gewonnen = "Player 1";
    s.aantalkleurmax = 8;
    s.vraag = 0;
    s.tally = {};
    s.beurten = s.waterrondes = 0;
    s.draws = {};
    for (int seat = 1; seat <= kSeats; ++seat) {
        s.coins[seat] = 2;
        s.glas[seat] = 5;
        s.kl[seat] = kPawnColours[0];
    }

    // 2. Open the settings file.
    SettingsFile file(dataDir, storage);

    // 3. Defaults for missing keys, in this order.
    for (int seat = 1; seat <= kSeats; ++seat) {
        const std::string key = seatKey("player", seat);
        if (!file.has("player", key)) file.writeText("player", key, "Player " + std::to_string(seat));
    }
    if (!file.has("settings", "aantalspelers")) file.writeNumber("settings", "aantalspelers", 2);
    // The flag is the saved game's owner's: another running program leaves it alone.
    if (!file.has("pauze", "pauze") && file.savedGameFree()) file.writeNumber("pauze", "pauze", 0);
    if (!file.has("bord", "keuze")) file.writeNumber("bord", "keuze", 1);
    for (int seat = 1; seat <= kSeats; ++seat) {
        const std::string key = seatKey("kleur", seat);
        if (!file.has("dopjes", key)) file.writeNumber("dopjes", key, seat - 1);
    }

    // 4. Read the set-up. The fallbacks are the defaults, which only matter when a value
    // is not a number or the file could not be read at all.
    s.aantalspelers = file.readNumber("settings", "aantalspelers", 2);
    s.bordsp = file.readNumber("bord", "keuze", 1);
    s.pauze = file.readNumber("pauze", "pauze", 0);
    for (int seat = 1; seat <= kSeats; ++seat) {
        s.kleur[seat] = file.readNumber("dopjes", seatKey("kleur", seat), seat - 1);
        s.player[seat] = file.readText("player", seatKey("player", seat), "Player " + std::to_string(seat));
    }

    // 5. Language, sound and vibration. A first start speaks the system's language and
    // stores it, as if it had been chosen.
    if (!file.has("settings", "taal")) file.writeNumber("settings", "taal", languageFromSystem(system.languages));
    s.taal = file.readNumber("settings", "taal", 1);
    for (auto [key, field] : {std::pair{"geluid", &s.geluid}, std::pair{"vibr", &s.vibr}}) {
        if (!file.has("settings", key)) file.writeNumber("settings", key, 1);
        *field = file.readNumber("settings", key, 1);
    }
    // Reduced motion and the volume are stored only once chosen: until then reduced
    // motion follows the system's wish, which may change between runs.
    s.rustig = file.readNumber("settings", "rustig", system.reducedMotion ? 1 : 0);
    s.volume = file.readNumber("settings", "volume", 100);

    // 6. The card packs, water rounds and the first start's notice. Nothing is written
    // for them: a file without them plays the classic pack alone, without water rounds,
    // and shows the notice.
    s.packs = PackChoice{};
    bool packsStored = false;
    for (auto name : kCardPackNames) packsStored = packsStored || file.has(kPackSection, std::string(name));
    if (packsStored) {
        for (int p = 0; p < kCardPackCount; ++p)
            s.packs.on[static_cast<std::size_t>(p)] =
                file.readNumber(kPackSection, std::string(kCardPackNames[static_cast<std::size_t>(p)]), 0) > 0.5;
        s.packs.keepOneOn();
    }
    s.water = file.readNumber("settings", "water", 0);
    s.welkom = file.readNumber("settings", "welkom", 0);

    // 7. Close, which stores the defaults that were added.
    file.close();
}

}  // namespace tk
