#pragma once
// What a card square opens: the panel of its kind at the centre of the screen. The
// panel's own creation locks the die and fills in the card.
#include <cstddef>
#include <functional>

#include "state/card_kinds.h"

namespace tk {

class Element;
class World;

// The board's own kinds by name, each a row of kCardKinds.
enum class CardPanelKind { doIt, question, drink, minigame };
inline const CardKind& cardKind(CardPanelKind kind) { return kCardKinds[static_cast<std::size_t>(kind)]; }

void openCardPanel(World& world, const CardKind& kind);
inline void openCardPanel(World& world, CardPanelKind kind) { openCardPanel(world, cardKind(kind)); }
// Whether a card panel shows. A square opens none while one does: one throw opens at
// most one card, even when the square under the pawn is drawn anew in the board's first
// frames, after a throw that quick.
bool cardPanelShows(World& world);
// A card panel (or the water round's) reports that it opens or closes, and the screen
// that answers for what lies under it (the board locks its die) is told at once. The
// answer is set when the board's kinds are defined.
void answerPanels(World& world, std::function<void(World&, bool shown)> answer);
void reportPanel(World& world, bool shown);
// The row of a card panel, or nullptr when e is none.
const CardKind* cardKindOf(const Element& e);

// The panel kind of one row, for building it by name (snapshots, squares).
void defineCardKind(World& world, const CardKind& kind);
// Every row of kCardKinds, and the panels' buttons.
void defineCardKinds(World& world);

}  // namespace tk
