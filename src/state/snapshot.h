#pragma once
// "pauze.dat", the saved game, as the main menu's continue button sees it.
#include <string>

namespace tk {

class World;

enum class RestoreResult { restored, missing, refused };

// Reads "pauze.dat" and, when it is whole and valid, brings back the board and the
// whole shared state and shows the board. Otherwise nothing changes and the program
// stays where it is.
RestoreResult restoreSnapshot(World& world, std::string& error);

}  // namespace tk
