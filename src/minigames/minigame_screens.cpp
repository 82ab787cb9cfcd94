#include "minigames/minigame_screens.h"

#include "minigames/minigame_visit.h"
#include "minigames/walk_the_line.h"
#include "minigames/where_is_my_beer.h"
#include "platform/world.h"

namespace tk {

void defineMinigames(World& world) {
    defineVisitKinds(world);
    defineWalkTheLineKinds(world);
    defineWhereIsMyBeerKinds(world);
    world.defineScreen("minigame1", buildWalkTheLine);
    world.defineScreen("minigame2", buildWhereIsMyBeer);
}

}  // namespace tk
