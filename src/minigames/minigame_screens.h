#pragma once
namespace tk {
class World;
// Every kind on the two minigame screens and their result panels. Neither screen is
// kept: each visit starts afresh.
void defineMinigameKinds(World& world);
}  // namespace tk
