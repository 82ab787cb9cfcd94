/*
 * Picks the drawing step's short notes from the catalog of `taal` and hands signed counts to its
 * plural forms.
 */
#include "text/look_notes.h"

#include "engine/numbers.h"
#include "text/catalog.h"

namespace tk {

namespace {

// A language without texts shows Dutch, as the cards do.
const Catalog& notesOf(double taal) { return catalogOr(taal, 1); }

// Only the plus is added here: 1 becomes "+1", 0 gets no sign, and a minus is left to
// formatNumber.
std::string signed_(double change) { return (change > 0 ? "+" : "") + formatNumber(change); }

}  // namespace

const std::string& lookText(LookText which, double taal) {
    const Catalog& c = notesOf(taal);
    switch (which) {
        case LookText::throwAgain: return c.throwAgain;
        case LookText::glassRefilled: return c.glassRefilled;
        case LookText::minigameWon: return c.minigameWon;
        case LookText::minigameLost: return c.minigameLost;
        // count is no text and shares score's way out.
        case LookText::score:
        case LookText::count: break;
    }
    return c.score;
}

std::string sipsNote(double change, double taal) { return notesOf(taal).sips.of(change, signed_(change)); }

std::string coinsNote(double change, double taal) { return notesOf(taal).coins.of(change, signed_(change)); }

}  // namespace tk
