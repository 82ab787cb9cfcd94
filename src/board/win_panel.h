#pragma once
#include <optional>
#include <string>
#include <vector>

#include "look/night_picture.h"
#include "engine/button.h"
#include "engine/frontend.h"
#include "engine/panel_face.h"
#include "cues/sound_cues.h"

namespace tk {

// The win panel: the winner's name, the win message and two buttons that both end the
// game with a full restart; under the message, a note of one achievement earned in the
// game.
class WinPanel final : public Element {
public:
    static constexpr const char* kKind = "win_panel";
    int badge = 0;      // the achievement told of, its index + 1; 0 for none
    int badgeseat = 0;  // the seat that earned it
    // Presentation, not fields of the game: every badge earned in the game (a game
    // continued from a snapshot knows only the one above), and what became of the
    // picture of the night, said under the panel.
    std::vector<NightBadge> earned;
    std::string pictureNote;
    bool pictureWaiting = false;  // a picture is being made or shared: the button waits
    WinPanel() { image = "win_panel"; layer = 40; }
    void onCreate(World&) override;
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override {
        a("badge", badge);
        a("badgeseat", badgeseat);
    }
    // The badge is told of only once the stats that hold it are kept: at once on the
    // desktop, when the browser has stored them there, and never when that failed.
    void showOnceStored(World&, int ticket, int badge, int seat);
    // What became of the picture of the night, said under the panel (a closed share
    // sheet says nothing).
    void tellPicture(World&, PictureOutcome outcome, const std::string& name);

private:
    // A badge waiting for its write's outcome; not in the snapshot, which then holds none.
    int waitTicket_ = 0, waitBadge_ = 0, waitSeat_ = 0;
    std::optional<Cue> pictureCue_;  // what became of the picture, sounded in the next frame
};

// deel_avond: the picture of the night (look/night_picture.h), kept or shared by the
// front end; only where the front end can make one.
class NightPictureButton final : public Button {
public:
    static constexpr const char* kKind = "deel_avond";
    static constexpr double kX = 960, kY = 950;
    NightPictureButton() { image = "btn_small"; layer = 41; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
    FontRole captionFont() const override { return kResultPanelLayout.captionFont; }
};

class WinMenuButton final : public Button {
public:
    static constexpr const char* kKind = "menu_button";
    WinMenuButton() { image = "btn_small"; layer = 41; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
    FontRole captionFont() const override { return kResultPanelLayout.captionFont; }
};

class ReplayButton final : public Button {
public:
    static constexpr const char* kKind = "opnieuwspelen_button";
    ReplayButton() { image = "btn_small"; layer = 41; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
    FontRole captionFont() const override { return kResultPanelLayout.captionFont; }
};

}  // namespace tk
