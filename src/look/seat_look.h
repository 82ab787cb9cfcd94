#pragma once
// Who acts now, drawn the same wherever it is shown: the seat's cap and the plate with
// its name that the card panels, the minigame screens and the board all use. It sits
// below them so that none of them reaches into another's drawing.
#include "draw/canvas.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

// The die's kind and its turn timer, known here by name so that the acting seat can be
// told without the board's own classes.
inline constexpr const char* kDieKind = "dobbelsteen";
inline constexpr int kDieTurnTimer = 0;

// The seat that acts on the card shown: the thrower, which is `beurt` while the die's
// turn timer still runs and the seat before `beurt` once it has passed the turn.
int actingSeat(World& world);

// A plate with the seat's cap in its colour and its name, centred on (x, y), the name
// shrunk to fit maxWidth: who acts now, on a card and on a minigame screen.
void drawSeatPlate(Canvas& canvas, const SharedState& s, int seat, double x, double y, double maxWidth);
// The same plate with another line than the bare name ("NAME, roll!").
void drawSeatPlateText(Canvas& canvas, const SharedState& s, int seat, std::string_view line, double x, double y,
                       double maxWidth);

// Where a cap's seat number goes: nowhere (a name stands beside the cap), on a small
// badge on the cap's rim at its lower right (the board), or on a plate right of the cap
// (the players' panel). Never over the middle of the symbol.
enum class CapNumber { none, rim, beside };

// A bottle cap in the seat's colour with the symbol of that colour on it and its seat
// number, centred on (x, y); scale 1 is the pawn's image size. The symbol tells every
// seat apart where colours cannot (in grey, or to a colour-blind eye).
void drawCap(Canvas& canvas, const SharedState& s, int seat, double x, double y, double scale,
             CapNumber number = CapNumber::rim);
// The box of a cap's symbol, the part of the 80-pixel picture every symbol stays in, in
// layout pixels.
Box capSymbolBox(double x, double y, double scale);

// The symbol of a colour index (0..8), as on the caps; nothing for any other index.
void drawCapMark(Canvas& canvas, double colourIndex, double x, double y, double scale);

}  // namespace tk
