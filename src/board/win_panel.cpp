#include "board/win_panel.h"

#include <algorithm>

#include "cues/sound_cues.h"
#include "look/badge.h"
#include "look/plated_text.h"
#include "storage/storage.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/achievements.h"
#include "state/shared_state.h"
#include "text/language_tables.h"
#include "text/catalog.h"

namespace tk {

void WinPanel::onCreate(World& world) {
    world.create<WinMenuButton>(684, kResultPanelLayout.buttonY);
    world.create<ReplayButton>(1236, kResultPanelLayout.buttonY);
    if (world.services().savePicture) world.create<NightPictureButton>(NightPictureButton::kX, NightPictureButton::kY);
}

void NightPictureButton::act(World& world) {
    auto* panel = world.first<WinPanel>();
    if (!panel || panel->pictureWaiting) return;  // one picture at a time
    const auto& services = world.services();
    const SharedState& s = world.state();
    std::vector<NightBadge> badges = panel->earned;
    if (badges.empty() && panel->badge > 0) badges.push_back({panel->badgeseat, panel->badge - 1});
    const std::string date = services.today ? services.today() : std::string();
    // Said at once, and replaced by the outcome when it comes: a browser's share sheet
    // answers frames later, and a new game's panel by then takes no old answer.
    panel->pictureWaiting = true;
    panel->pictureNote = packText(PackText::nightMaking, s.taal);
    const int panelId = panel->id;
    World* at = &world;
    services.savePicture([&](Canvas& c) { drawNightPicture(c, s, badges, date); },
                         [at, panelId](PictureOutcome outcome, const std::string& name) {
                             for (auto* p : at->each<WinPanel>())
                                 if (p->id == panelId) p->tellPicture(*at, outcome, name);
                         });
}

void WinPanel::tellPicture(World& world, PictureOutcome outcome, const std::string& name) {
    pictureWaiting = false;
    const double taal = world.state().taal;
    auto withName = [&](PackText text) {
        std::string note = packText(text, taal);
        if (const auto at = note.find("%s"); at != std::string::npos) note.replace(at, 2, name);
        return note;
    };
    switch (outcome) {
        case PictureOutcome::kept: pictureNote = withName(PackText::nightSaved); break;
        case PictureOutcome::downloaded: pictureNote = withName(PackText::nightDownloaded); break;
        case PictureOutcome::shared: pictureNote = packText(PackText::nightShared, taal); break;
        case PictureOutcome::notShared: pictureNote.clear(); return;  // closed by the player: nothing to say
        case PictureOutcome::failed: pictureNote = packText(PackText::nightFailed, taal); break;
    }
    // Sounded in the panel's next frame: an answer between frames would lose its cue.
    pictureCue_ = outcome == PictureOutcome::failed ? Cue::failed : Cue::completed;
}

std::string NightPictureButton::caption(World& world) const { return packText(PackText::shareNight, world.state().taal); }
void WinPanel::showOnceStored(World& world, int ticket, int shownBadge, int seat) {
    waitTicket_ = ticket;
    waitBadge_ = shownBadge;
    waitSeat_ = seat;
    update(world);
}

void WinPanel::update(World& world) {
    if (pictureCue_) world.cue(*pictureCue_);
    pictureCue_.reset();
    if (waitTicket_ == 0) return;
    const Persistence kept = world.storage().outcome(waitTicket_);
    if (kept == Persistence::pending) return;
    if (kept == Persistence::persisted) {
        badge = waitBadge_;
        badgeseat = waitSeat_;
    }
    waitTicket_ = 0;
}

void WinPanel::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    // A long name shrinks the title to the panel's band, and is cut with an ellipsis only
    // below the smallest size.
    drawPanelFace(*this, canvas, s.text(TextKey::gefeliciteerd) + " " + s.gewonnen, s.text(TextKey::gewn),
                  kResultPanelLayout);
    if (!pictureNote.empty()) drawPlatedLines(canvas, FontRole::note, pictureNote, 960, 1050, 1700, Color{255, 214, 102});
    const int achievement = badge - 1;
    const int seat = asSeat(badgeseat);
    if (achievement < 0 || achievement >= kAchievementCount || !seat) return;
    // The badge, and beside it who earned what; where one line has no room, the badge's
    // name goes whole on a second line. Only a name too long even then ends in an ellipsis.
    constexpr double kOneLineY = 135, kTwoLinesY = 116, kLineStep = 52, kBadgeScale = 0.5, kNoteRoom = 820;
    const std::string who = std::string(hallText(HallText::newBadge, s.taal)) + ": " + s.player[seat];
    const std::string what(achievementName(achievement, s.taal));
    std::string lines[2] = {who + " \u2014 " + what, {}};
    if (canvas.textWidth(FontRole::note, lines[0]) > kNoteRoom) {
        lines[0] = who;
        lines[1] = what;
    }
    double width = 0;
    const int count = lines[1].empty() ? 1 : 2;
    const double ny = y + (count == 2 ? kTwoLinesY : kOneLineY);
    for (int i = 0; i < count; ++i) {
        lines[i] = fitLine(canvas, FontRole::note, lines[i], kNoteRoom);
        width = std::max(width, canvas.textWidth(FontRole::note, lines[i]));
    }
    const double badgeW = 160 * kBadgeScale, left = x - (width + badgeW + 20) / 2;
    drawBadge(canvas, achievement, left + badgeW / 2, ny, kBadgeScale, true);
    for (int i = 0; i < count; ++i)
        drawText(canvas, FontRole::note, lines[i], left + badgeW + 20, ny + (i - (count - 1) / 2.0) * kLineStep,
                 HAlign::left, VAlign::middle, Color{255, 214, 102});
}

void WinMenuButton::act(World& world) { world.fullRestart(); }

void ReplayButton::act(World& world) { world.fullRestart(); }

// "Menu" in Dutch and English alike; a language without a catalog shows Dutch.
std::string WinMenuButton::caption(World& world) const { return catalogOr(world.state().taal, 1).winMenu; }

std::string ReplayButton::caption(World& world) const { return world.state().text(TextKey::opnieuw); }

}  // namespace tk
