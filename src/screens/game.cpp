#include "screens/game.h"

#include "board/board_screen.h"
#include "cards/open_card.h"
#include "minigames/minigame_screens.h"
#include "state/pawn_colours.h"
#include "state/startup.h"
#include "text/apply_language.h"
#include "text/language_tables.h"

namespace tk {

Game::Game(Services services) : world(state, std::move(services)) {
    world.seedFromClock();
    defineBoardKinds(world);
    defineMinigames(world);
    defineCardKinds(world);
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
