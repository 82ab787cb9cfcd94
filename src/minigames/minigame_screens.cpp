/*
 * Registers the kinds for the minigame screens by passing one world through the define function of
 * the shared visit panels, then through that of each game in turn.
 */
#include "minigames/minigame_screens.h"

#include "minigames/beer_bomb.h"
#include "minigames/cheers.h"
#include "minigames/minigame_visit.h"
#include "minigames/pour_it.h"
#include "minigames/table_minigame.h"
#include "minigames/walk_the_line.h"
#include "minigames/where_is_my_beer.h"

namespace tk {

void defineMinigameKinds(World& world) {
    defineVisitKinds(world);
    defineWalkTheLineKinds(world);
    defineWhereIsMyBeerKinds(world);
    defineTableMinigameKinds(world);
    definePourItKinds(world);
    defineBeerBombKinds(world);
    defineCheersKinds(world);
}

}  // namespace tk
