#pragma once
#include <string>
#include <vector>

namespace tk {
class World;
// Defines every screen with its builder and every element kind of the game.
void defineScreenMap(World& world);
// The names of the screens the map defines, in alphabetical order: what `--screen`
// takes, and the one list the programs' help and the man page show.
std::vector<std::string> screenMapNames();
// The same names as one line: "a, b, c or d".
std::string screenMapList();
}  // namespace tk
