#pragma once
// The saved game ("pauze.dat") as the main menu's continue button sees it.
namespace tk {

class World;

// Brings back the board and the whole shared state from "pauze.dat" and shows the
// board; false when there is no snapshot to restore, and then nothing changes (the
// program stays where it is).
bool restoreSnapshot(World& world);

}  // namespace tk
