#include "game/game.h"

#include "cues/sound_cues.h"

#include <cstdio>

#include "game/screen_map.h"
#include "engine/numbers.h"
#include "engine/idle_layers.h"
#include "state/data_folder.h"
#include "state/screen_names.h"
#include "state/pawn_colours.h"
#include "state/house_pack.h"
#include "state/saved_game_lease.h"
#include "state/settings_file.h"
#include "state/startup.h"
#include "text/apply_language.h"
#include "text/language_tables.h"

namespace tk {

Game::Game(Services services) : world(state, std::move(services)), firstScreen_(screens::kMenu) {
    // What a write cut short in an earlier run left behind goes before anything is read.
    tidyDataFolder(world.dataDir());
    world.seedFromClock();
    world.setDrawState(&look);
    world.setBeyondShade(kBeyondShadeImage, kBeyondShadeWidth, kBeyondShadeHeight);
    world.setEngineCues({Cue::press, Cue::promptOk});
    defineScreenMap(world);
    // Captions start Dutch, so a language without a table never shows empty ones.
    applyTable(state, dutchTable());
    world.setStartRoutine([this](World& w) {
        // The group's own cards, read again at every start, so a full restart finds
        // what the data folder holds.
        w.state().house = loadHouseCards(w.storage());
        // The main menu's controller runs the start-up routine itself. A tool that opens
        // another screen first gets what the main menu would have given it, and the
        // board also the pawn colours that the set-up screen would have resolved.
        if (firstScreen_ != screens::kMenu) {
            auto& s = w.state();
            variables(s, w.dataDir(), &w.storage(), w.services().system);
            applyCurrentLanguage(s);
            if (firstScreen_ == screens::kBoard) {
                Color unused;
                for (int seat = 1; seat <= kSeats; ++seat) kleur_dopjes(s, seat, unused);
            }
        }
        w.goTo(firstScreen_);
    });
}

Game::~Game() { releaseSavedGameLease(world.dataDir()); }

void Game::chooseLanguage(int taal) {
    SettingsFile file(world.dataDir(), &world.storage());
    file.writeNumber("settings", "taal", taal);
    if (!file.close()) std::fprintf(stderr, "tapkeizer: the language could not be stored in data.ini\n");
    state.taal = taal;
}

void Game::draw(DrawList& frame) {
    IdleLayers* idle = world.idleLayers();
    if (!idle || !idle->on()) {
        draw(static_cast<Canvas&>(frame));
        return;
    }
    // Each pass draws at least one more covered layer into the frame; a handful idle.
    for (int pass = 0; pass < 16; ++pass) {
        idle->begin(frame);
        draw(static_cast<Canvas&>(frame));
        if (!idle->end(frame)) return;
        frame.clear();
    }
    idle->stop();
    draw(static_cast<Canvas&>(frame));
}

bool Game::soundOn() const { return nearlyEqual(state.geluid, 1); }
bool Game::vibrationOn() const { return nearlyEqual(state.vibr, 1); }

LinkProblem Game::offerHouseCards(const std::string& packJson) {
    std::string error;
    if (packJson.size() > kMaxHouseLinkJsonBytes) return LinkProblem::tooLarge;
    auto pack = parseHouseCards(packJson, error);
    if (!pack) {
        std::fprintf(stderr, "tapkeizer: a house-cards link refused: %s\n", error.c_str());
        return LinkProblem::broken;
    }
    state.house.offer = std::move(*pack);
    // On the house-cards screen its controller asks at once. From a menu screen the game
    // goes there; a link opened with the page may come before the main menu's first
    // entry, and then the start-up routine runs here, as for a tool that opens another
    // screen first. During a game the offer waits for the next visit of the screen, so
    // nothing of the game is lost.
    const std::string& here = world.screenName();
    if (here == screens::kHouseCards) return LinkProblem::none;
    if (here.empty()) {
        variables(state, world.dataDir(), &world.storage(), world.services().system);
        applyCurrentLanguage(state);
    }
    if (here.empty() || here == screens::kMenu || here == screens::kOptions || here == screens::kInfo)
        world.goTo(screens::kHouseCards);
    return LinkProblem::none;
}

}  // namespace tk
