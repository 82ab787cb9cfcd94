/*
 * Ties the game's parts to the world: the element kinds of each part and, for each screen name,
 * the function that builds it. The list of names for help texts is read back from a world set up
 * the same way, so a screen added in defineScreenMap shows up there without a second list to keep.
 */
#include "game/screen_map.h"

#include "board/board_screen.h"
#include "cards/open_card.h"
#include "extras/buddy.h"
#include "extras/debug_tools.h"
#include "minigames/beer_bomb.h"
#include "minigames/cheers.h"
#include "minigames/minigame_screens.h"
#include "minigames/pour_it.h"
#include "minigames/walk_the_line.h"
#include "minigames/where_is_my_beer.h"
#include "engine/world.h"
#include "state/shared_state.h"
#include "screens/achievements_screen.h"
#include "screens/house_cards_screen.h"
#include "screens/info_screen.h"
#include "screens/menu_screen.h"
#include "screens/options_screen.h"
#include "screens/packs_screen.h"
#include "screens/welcome_notice.h"
#include "screens/pause_menu.h"
#include "screens/players_screen.h"
#include "screens/question.h"
#include "state/screen_names.h"
#include "screens/setup_screen.h"

namespace tk {

namespace {

// The developer tools stand on every screen but the set-up screen, where players type
// names; they are made last, so their overlay covers the screen's own elements.
World::ScreenBuilder withDebugTools(World::ScreenBuilder build) {
    // build is captured by value, since the returned function outlives this call.
    return [build](World& world) {
        build(world);
        world.create<DebugController>(0, 0);
    };
}

}  // namespace

void defineScreenMap(World& world) {
    defineMenuKinds(world);
    defineSetupKinds(world);
    defineOptionsKinds(world);
    defineInfoKinds(world);
    defineAchievementsKinds(world);
    defineHouseCardsKinds(world);
    definePacksKinds(world);
    defineWelcomeKinds(world);
    defineBoardKinds(world);
    defineCardKinds(world);
    defineMinigameKinds(world);
    definePauseMenuKinds(world);
    definePlayersKinds(world);
    defineQuestionKinds(world);
    defineBuddyKinds(world);
    defineDebugKinds(world);

    world.defineScreen(screens::kMenu, withDebugTools(buildMenuScreen));
    world.defineScreen(screens::kSetup, buildSetupScreen);
    world.defineScreen(screens::kOptions, withDebugTools(buildOptionsScreen));
    world.defineScreen(screens::kInfo, withDebugTools(buildInfoScreen));
    world.defineScreen(screens::kAchievements, withDebugTools(buildAchievementsScreen));
    world.defineScreen(screens::kHouseCards, withDebugTools(buildHouseCardsScreen));
    world.defineScreen(screens::kCardPacks, withDebugTools(buildPacksScreen));
    world.defineScreen(screens::kBoard, withDebugTools(buildBoardScreen));
    world.defineScreen(screens::kPause, withDebugTools(buildPauseMenu));
    // Registered without the wrapper, like kSetup, so no DebugController is made on this screen.
    world.defineScreen(screens::kPlayers, buildPlayersScreen);
    world.defineScreen(screens::kWalkTheLine, withDebugTools(buildWalkTheLine));
    world.defineScreen(screens::kWhereIsMyBeer, withDebugTools(buildWhereIsMyBeer));
    world.defineScreen(screens::kPourIt, withDebugTools(buildPourIt));
    world.defineScreen(screens::kBeerBomb, withDebugTools(buildBeerBomb));
    world.defineScreen(screens::kCheers, withDebugTools(buildCheers));
}

std::vector<std::string> screenMapNames() {
    // A throwaway world, used just to read the names. state is declared first and so is destroyed
    // after the world made with it.
    SharedState state;
    World world(state, Services{});
    defineScreenMap(world);
    return world.screens();
}

std::string screenMapList() {
    const auto names = screenMapNames();
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined by "or" and the others by a comma: with three names, i = 1 adds
        // ", " and i = 2 adds " or ", giving "a, b or c". Two names give "a or b", one stands
        // alone, and no names give an empty string.
        if (i) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

}  // namespace tk
