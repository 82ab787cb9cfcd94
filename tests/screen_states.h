#pragma once
// Every state of every screen a player meets, set up on a fresh driver: the menus and
// their questions, the set-up and options, the board with and without a card, a card
// still waiting for its hop, the pause menu and its question, the panels, both
// minigames, the house cards and the achievements. The touch-target test presses every
// control of each, and the contrast test measures every text of each.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/ring.h"
#include "cards/open_card.h"
#include "driver.h"
#include "recording_canvas.h"

namespace tk::test {

struct ScreenState {
    const char* name;
    std::function<void(Driver&)> setUp;  // then two frames run before anything is looked at
};

// Settings added to those the driver started with (its language, say).
inline void addSettings(Driver& d, const std::string& ini) { d.dir.write("data.ini", d.dir.read("data.ini") + ini); }

inline void copySample(Driver& d, const char* sample, const char* name) {
    std::filesystem::copy_file(std::string(TK_SOURCE_DIR) + "/docs/" + sample, d.dir.file(name),
                               std::filesystem::copy_options::overwrite_existing);
}

inline std::vector<ScreenState> screenStates() {
    return {
        {"main menu", [](Driver& d) { d.start(screens::kMenu); }},
        {"main menu with a saved game", [](Driver& d) {
             addSettings(d, "[pauze]\npauze = 1\n");
             d.start(screens::kMenu);
         }},
        {"its question", [](Driver& d) {
             addSettings(d, "[pauze]\npauze = 1\n");
             d.start(screens::kMenu);
             d.tap("nieuw_spel");
         }},
        {"main menu after a failed continue", [](Driver& d) {
             addSettings(d, "[pauze]\npauze = 1\n");
             d.start(screens::kMenu);
             d.frames(1);
             d.tap("doorgaan");
         }},
        {"set-up", [](Driver& d) {
             addSettings(d, "[settings]\naantalspelers = 5\n");
             d.start(screens::kSetup);
         }},
        {"options", [](Driver& d) { d.start(screens::kOptions); }},
        {"information", [](Driver& d) { d.start(screens::kInfo); }},
        {"pause menu", [](Driver& d) {
             d.start();
             d.key(Key::back);
         }},
        {"pause menu's question", [](Driver& d) {
             d.start();
             d.key(Key::back);
             d.tap("menu_knop");
         }},
        {"board", [](Driver& d) { d.start(); }},
        {"word card", [](Driver& d) {
             d.start();
             openCardPanel(d.world(), CardPanelKind::doIt);
         }},
        {"card waiting for the hop", [](Driver& d) {
             d.start();
             for (auto* square : d.world().each<Square>()) d.world().remove(*square);
             for (int col = 1; col <= 6; ++col) d.world().createKind("vraag_opdracht", ring::cellX(col), ring::cellY(9));
             d.frames(1);
             // The board seen before the throw, as a front end draws every frame.
             RecordingCanvas seen;
             d.game->draw(seen);
             d.release("dobbelsteen");
         }},
        {"minigame card", [](Driver& d) {
             d.start();
             openCardPanel(d.world(), CardPanelKind::minigame);
         }},
        {"win panel", [](Driver& d) {
             d.start();
             d.state().glas[1] = 0;
         }},
        {"walk the line", [](Driver& d) { d.start(screens::kWalkTheLine); }},
        {"where is my beer", [](Driver& d) { d.start(screens::kWhereIsMyBeer); }},
        {"the beers", [](Driver& d) {
             d.start(screens::kWhereIsMyBeer);
             d.tap("start_knop2");
         }},
        {"house cards", [](Driver& d) {
             copySample(d, "kaarten.json", "kaarten.json");
             d.start(screens::kHouseCards);
         }},
        {"achievements", [](Driver& d) {
             copySample(d, "achievements-stats.json", "stats.json");
             d.start(screens::kAchievements);
         }},
        {"badges to earn", [](Driver& d) {
             copySample(d, "achievements-stats.json", "stats.json");
             d.start(screens::kAchievements);
             d.tap("pagina_prestaties");
         }},
    };
}

}  // namespace tk::test
