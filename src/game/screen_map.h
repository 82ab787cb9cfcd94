#pragma once
namespace tk {
class World;
// Defines every screen with its builder and every element kind of the game.
void defineScreenMap(World& world);
}  // namespace tk
