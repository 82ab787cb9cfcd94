#pragma once
namespace tk {
class World;
// Places the board screen's starting elements (screen data).
void buildBoardScreen(World& world);
// Every kind that stands on the board screen, its squares included.
void defineBoardKinds(World& world);
}  // namespace tk
