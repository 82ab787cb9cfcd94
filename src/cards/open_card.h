#pragma once
// What a card square opens: the panel of its kind at the centre of the screen. The
// panel's own creation locks the die and fills in the card.
namespace tk {

class World;

enum class CardPanelKind { doIt, question, drink, minigame };

void openCardPanel(World& world, CardPanelKind kind);
// Whether a card panel shows. A square opens none while one does: one throw opens at
// most one card, even when the square under the pawn is drawn anew in the board's first
// frames, after a throw that quick.
bool cardPanelShows(World& world);

// The kinds of the card panels and their buttons, for building them by name (snapshots).
void defineCardKinds(World& world);

}  // namespace tk
