#pragma once
namespace tk {
class World;
// Places the board screen's starting elements (screen data).
void buildBoardScreen(World& world);
// Every kind that stands on the board screen, its squares included.
void defineBoardKinds(World& world);
// The one owner of the die's lock: the die is locked exactly while the board shows a card
// panel or the win panel. A card reports its opening and its closing through the world
// (cardShown), the board controller calls this once the win panel stands; the die then
// takes its lock from it within the same handler.
void settleDieLock(World& world, bool cardShown);
// The players' panel: the glass at the left of each seat row, the coin at the right.
inline constexpr double kGlassX = 88;
inline constexpr double kCoinX = 668;  // right of the name, the cap and its number
}  // namespace tk
