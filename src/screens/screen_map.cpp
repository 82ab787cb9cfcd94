/*
 * Registers the element kinds of the board, the cards, the minigames and the pause menu, then ties
 * four screen names to the functions that build them, so that a change of screen can go by name.
 */
#include "screens/screen_map.h"

#include "board/board_screen.h"
#include "cards/open_card.h"
#include "minigames/minigame_screens.h"
#include "minigames/walk_the_line.h"
#include "minigames/where_is_my_beer.h"
#include "platform/world.h"
#include "screens/pause_menu.h"
#include "screens/screen_names.h"

namespace tk {

void defineScreenMap(World& world) {
    defineBoardKinds(world);
    defineCardKinds(world);
    defineMinigameKinds(world);
    definePauseMenuKinds(world);

    world.defineScreen(screens::kBoard, buildBoardScreen);
    world.defineScreen(screens::kPause, buildPauseMenu);
    world.defineScreen(screens::kWalkTheLine, buildWalkTheLine);
    world.defineScreen(screens::kWhereIsMyBeer, buildWhereIsMyBeer);
}

}  // namespace tk
