#include "screens/game.h"

#include "screens/screen_map.h"
#include "screens/screen_names.h"
#include "state/pawn_colours.h"
#include "state/startup.h"
#include "text/apply_language.h"
#include "text/language_tables.h"

namespace tk {

Game::Game(Services services) : world(state, std::move(services)), firstScreen_(screens::kBoard) {
    world.seedFromClock();
    defineScreenMap(world);
    // This start routine stands in for the main menu's controller until the main menu
    // exists: it runs the start-up routine, prepares the stored set-up the way the
    // set-up screen would, and opens the first screen.
    world.setStartRoutine([this](World& w) {
        auto& s = w.state();
        variables(s, w.dataDir(), &w.storage());
        // The board opens straight from the stored set-up, so the stored colour indices
        // are resolved to the pawns' colours here.
        for (int seat = 1; seat <= kSeats; ++seat) pawnColour(s.kleur[seat], s.kl[seat]);
        // Captions start Dutch, so a language without a table never shows empty ones;
        // then the table of the chosen language is applied.
        applyTable(s, dutchTable());
        applyCurrentLanguage(s);
        w.goTo(firstScreen_);
    });
}

}  // namespace tk
