#pragma once
// The ring: the 36 border cells of the 10 x 10 board, walked anticlockwise on screen
// from the start cell (0, 9). A heading says which side the pawn walks along.
namespace tk::ring {

inline constexpr double kCellSize = 96;
inline constexpr int kStartColumn = 0;
inline constexpr int kStartRow = 9;
inline constexpr int kCells = 36;

// Layout pixels of a pawn (and a square) on cell (column, row).
inline double cellX(int column) { return column * kCellSize + 896; }
inline double cellY(int row) { return row * kCellSize + 64; }

// The board image's top-left corner: a half cell up and left of cell (0, 0).
inline constexpr double kBoardLeft = 848;
inline constexpr double kBoardTop = 16;
// The centre of the board.
inline constexpr double kBoardCentreX = 1328;
inline constexpr double kBoardCentreY = 496;

enum Heading { right = 1, up = 2, left = 3, down = 4 };

bool onRing(int column, int row);

// One step along heading dir; on reaching the corner of that side the heading turns to
// the next one. A heading outside 1..4 does not move.
void step(int& column, int& row, int& dir);

}  // namespace tk::ring
