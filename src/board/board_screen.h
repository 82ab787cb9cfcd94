#pragma once
namespace tk {
class World;
// Places the board screen's starting elements (screen data).
void buildBoardScreen(World& world);
void defineBoardKinds(World& world);
}  // namespace tk
