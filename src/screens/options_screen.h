#pragma once
// The options screen: language, sound and vibration (stored the moment they change)
// and the board design (stored by the Back button).
#include "screens/screen_parts.h"

namespace tk {

class World;

// controller_settings_menu: applies the language table every frame and draws the title
// and labels; the back key goes to the main menu and stores nothing.
class OptionsController final : public Element {
public:
    static constexpr const char* kKind = "controller_settings_menu";
    // Frames left of the note that a setting was not stored (0: none on show).
    int nietbewaard = 0;
    void update(World&) override;
    void fields(Archive& a) override { a("nietbewaard", nietbewaard); }
    void draw(World&, Canvas&) override;
    void onKeyRelease(World&, Key) override;
    Shape shape() const override { return NoShape{}; }
};

// A language's beer mat (nederlands, engels, duits): selected while `taal` is its
// value; a press sets and stores the language.
class LanguageButton final : public Element {
public:
    int value = 1;

    LanguageButton() { layer = 2; }
    void onPress(World&) override;
    void update(World&) override;
    void fields(Archive& a) override { a("value", value); }
};

// sound_onoff and vibratie_onoff: a release switches 1 to 2 and anything else to 1, and
// stores it. rustig_onoff, reduced motion: 0 and 1, stored as `rustig`. The caption is
// the language's own word (Aan/Uit, On/Off, An/Aus), English for a number without a
// catalog.
class SettingToggle final : public Button {
public:
    enum class Which { sound, vibration, motion } which = Which::sound;
    bool on(World&) const;

    SettingToggle() { image = "btn_toggle"; layer = 2; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;

private:
    double& value(World&) const;
};

// volume_slider: the volume 0 to 100 in steps of 5. A press or a drag anywhere on its
// wide box sets it from where the finger is; the release stores it and plays a click at
// the new loudness.
class VolumeSlider final : public Element {
public:
    static constexpr const char* kKind = "volume_slider";
    static constexpr double kHalfTrack = 200;  // from the middle to either end of the track
    static constexpr double kHalfWidth = 260, kHalfHeight = 80;  // the box a finger hits
    int drag = 0;  // 1 from a press on it until the release

    VolumeSlider() { layer = 2; }
    void onPress(World&) override;
    void onHeldAnywhere(World&) override;
    void onReleaseAnywhere(World&) override;
    void draw(World&, Canvas&) override;
    Shape shape() const override { return Box{x - kHalfWidth, y - kHalfHeight, x + kHalfWidth, y + kHalfHeight}; }
    void fields(Archive& a) override { a("drag", drag); }
    // Steps the volume by 5 up or down (a key), stored at once.
    void step(World&, int direction);
    // The volume for a finger at px: the nearest step of 5 along the track.
    double valueAt(double px) const;

private:
    void store(World&);
};

// bordspel1 .. bordspel4: a framed preview of a board design; a press chooses it (not
// stored until the Back button).
class BoardDesignButton final : public Element {
public:
    static constexpr const char* kKindPrefix = "bordspel";  // + design
    int design = 1;

    BoardDesignButton() { image = "btn_board_frame"; layer = 2; }
    void onPress(World&) override;
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("design", design); }
};

// terugnaarmenu: stores the board design, then goes to the main menu.
class BackToMenuButton final : public CaptionButton {
public:
    static constexpr const char* kKind = "terugnaarmenu";
    BackToMenuButton() { image = "btn_back"; captionKey = TextKey::terug; layer = 2; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

void buildOptionsScreen(World& world);
void defineOptionsKinds(World& world);

}  // namespace tk
