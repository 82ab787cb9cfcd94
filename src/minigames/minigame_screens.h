#pragma once
namespace tk {
class World;
// The two minigame screens, "minigame1" (walk the line) and "minigame2" (where is my
// beer), and every kind on them. Neither screen is kept: each visit starts afresh.
void defineMinigames(World& world);
}  // namespace tk
