/*
 * Turns the running game into the picture the bot decides from. look() wipes the view, copies the
 * state of whichever minigame controllers the world holds, then lists the current screen's visible
 * elements; find() searches that list. The view is a snapshot, so a caller looks again after a
 * frame has run.
 */
#include "sim/screen_view.h"

#include "minigames/beer_bomb.h"
#include "minigames/cheers.h"
#include "minigames/pour_it.h"
#include "minigames/walk_the_line.h"
#include "engine/world.h"

namespace tk::sim {

const SeenElement* ScreenView::find(std::string_view kind) const {
    // With several elements of one kind the earliest in the list wins. The pointer is into
    // elements, so the next look() invalidates it.
    for (const auto& e : elements)
        if (e.kind == kind) return &e;
    return nullptr;
}

void look(World& world, ScreenView& view) {
    view.screen = world.screenName();
    view.elements.clear();
    view.line.points.clear();
    // The blocks below write only when their controller exists, so without this reset a finished
    // minigame would linger in a reused view.
    view.actingSeat = 0;
    view.pourWaiting = view.pouring = false;
    view.pourTop = view.pourFoam = 0;
    view.bombInHand = false;
    view.cheersGathering = view.cheersFilling = view.cheersGreen = false;
    if (const auto* cheers = world.first<CheersController>()) {
        view.cheersGathering = cheers->fase == CheersController::kGathering;
        view.cheersFilling = cheers->fase == CheersController::kFilling;
        view.cheersGreen = cheers->fase == CheersController::kGreen;
    }
    if (const auto* bomb = world.first<BombController>()) {
        view.actingSeat = bomb->holder(world.state());
        view.bombInHand = bomb->fase == BombController::kBurning && bomb->wissel == 0;
    }
    if (const auto* pour = world.first<PourController>()) {
        view.actingSeat = pour->seatNow(world.state());
        view.pourWaiting = pour->fase == PourController::kWaiting;
        view.pouring = pour->fase == PourController::kPouring;
        // Foam lies on the beer: bier 0.7 and schuim 0.2 give a top of 0.9.
        view.pourTop = pour->bier + pour->schuim;
        view.pourFoam = pour->schuim;
    }
    const Screen* screen = world.currentScreen();
    // Without a screen the elements and line stay empty, but the minigame fields are already
    // filled.
    if (!screen) return;
    for (const auto& e : screen->elements) {
        if (e->removed() || !e->visible) continue;
        const Shape shape = e->shape();
        // A shapeless element has no centre to compute, so its own position becomes the tap point.
        const Point centre = std::holds_alternative<NoShape>(shape) ? Point{e->x, e->y} : centreOf(shape);
        view.elements.push_back({e->kind, centre});
        // The line is drawn as its overlap shape, so its shape is what the eye follows.
        if (std::string_view(e->kind).substr(0, 4) == LineShape::kKindPrefix)
            if (const auto* band = std::get_if<ThickPolyline>(&shape)) view.line = *band;
    }
}

}  // namespace tk::sim
