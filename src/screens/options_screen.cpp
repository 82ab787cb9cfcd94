#include "screens/options_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cues/sound_cues.h"
#include "look/plated_text.h"
#include "engine/numbers.h"
#include "engine/panel_face.h"
#include "screens/house_cards_screen.h"
#include "screens/packs_screen.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/screen_names.h"
#include "state/settings_file.h"
#include "state/shared_state.h"
#include "text/apply_language.h"
#include "text/catalog.h"

namespace tk {

namespace {
constexpr double kLanguageLabelY = 170, kLanguageRowY = 270, kFlagStep = 260;
constexpr double kToggleLabelY = 410, kToggleRowY = 490;
// Sound, its volume, vibration and reduced motion side by side.
constexpr double kSoundX = 270, kVolumeX = 690, kVibrationX = 1170, kMotionX = 1630;
constexpr double kDesignLabelY = 608, kDesignRowY = 776;  // the frames clear of the Back button's box
constexpr double kPreviewSide = 260;  // the frame's window onto the board

constexpr double kNotStoredY = 580;  // under the toggles, over the board designs' label
constexpr int kNotStoredFrames = 120;

// Stores one key; where that failed the screen says so, for a while, once per failure.
bool storeNumber(World& world, const char* section, const char* key, double value) {
    SettingsFile file(world.dataDir(), &world.storage());
    file.writeNumber(section, key, value);
    if (file.close()) return true;
    if (auto* c = world.first<OptionsController>()) c->nietbewaard = kNotStoredFrames;
    return false;
}
}  // namespace

void OptionsController::update(World& world) {
    applyCurrentLanguage(world.state());
    if (nietbewaard > 0) --nietbewaard;
}

void OptionsController::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    drawScreenTitle(canvas, s.text(TextKey::titelsettings));
    auto label = [&](TextKey key, double x, double y) {
        drawPlatedText(canvas, FontRole::label, s.text(key), x, y, HAlign::centre, colors::white);
    };
    label(TextKey::kiestaal, 960, kLanguageLabelY);
    label(TextKey::soundsetting, kSoundX, kToggleLabelY);
    label(TextKey::vibratiesetting, kVibrationX, kToggleLabelY);
    // The labels of the newer options come from the catalog; Dutch for a number without one.
    const Catalog& words = catalogOr(s.taal, 1);
    drawPlatedText(canvas, FontRole::label, words.volume, kVolumeX, kToggleLabelY, HAlign::centre, colors::white);
    drawPlatedText(canvas, FontRole::label, words.reduceMotion, kMotionX, kToggleLabelY, HAlign::centre, colors::white);
    label(TextKey::borddsgn, 960, kDesignLabelY);
    if (nietbewaard > 0)
        drawPlatedMessage(canvas, catalogOr(s.taal, 2).settingNotStored, 960, kNotStoredY, colors::red, 1400);
}

// Leaves the stored board design as it was, while a design pressed on this visit stays in `bordsp`
// for the running program.
void OptionsController::onKeyRelease(World& world, Key key) {
    if (key == Key::back) world.goTo(screens::kMenu);
}

void LanguageButton::onPress(World& world) {
    world.state().taal = value;
    // Shows the choice at once. The other language buttons fall back to frame 0 in their own
    // update, when they find that `taal` no longer matches.
    frame = 1;
    world.cue(Cue::press);
    storeNumber(world, "settings", "taal", value);
}

// With `taal` 2 the button of value 2 gets frame 1 and the others 0; a number that belongs to no
// language leaves them all unselected.
void LanguageButton::update(World& world) {
    frame = nearlyEqual(world.state().taal, value) ? 1 : 0;
}

double& SettingToggle::value(World& world) const {
    auto& s = world.state();
    if (which == Which::motion) return s.rustig;
    return which == Which::sound ? s.geluid : s.vibr;
}

bool SettingToggle::on(World& world) const {
    return which == Which::motion ? world.state().reducedMotion() : nearlyEqual(value(world), 1);
}

void SettingToggle::act(World& world) {
    double& v = value(world);
    const double was = v;
    // A value that was not stored is not shown as if it were: the toggle keeps the one
    // the file holds.
    if (which == Which::motion) {
        v = world.state().reducedMotion() ? 0 : 1;
        if (!storeNumber(world, "settings", "rustig", v)) v = was;
        return;
    }
    v = nearlyEqual(v, 1) ? 2 : 1;
    if (!storeNumber(world, "settings", which == Which::sound ? "geluid" : "vibr", v)) {
        v = was;
        return;
    }
    // Switched on, it is heard or felt at once; switched off, the front end falls silent.
    if (nearlyEqual(v, 1)) world.cue(which == Which::sound ? Cue::soundOn : Cue::vibrationOn);
}

void SettingToggle::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    const bool on = this->on(world);
    // Each language its own words; a number without a catalog reads English.
    const Catalog& words = catalogOr(world.state().taal, 2);
    const std::string& word = on ? words.on : words.off;
    // The word on a plate of its own: dark green reads only on a pale one, red only on a
    // dark one.
    drawPlatedText(canvas, FontRole::button, word, x, y + (frame >= 1 ? 4 : 0) + 3, HAlign::centre,
                   on ? colors::darkGreen : colors::red, 16, 4);
}

double VolumeSlider::valueAt(double px) const {
    const double f = std::clamp((px - (x - kHalfTrack)) / (2 * kHalfTrack), 0.0, 1.0);
    return std::round(f * 20) * 5;
}

void VolumeSlider::onPress(World& world) {
    drag = 1;
    world.state().volume = valueAt(world.pointer().x);
}

void VolumeSlider::onHeldAnywhere(World& world) {
    if (drag == 1) world.state().volume = valueAt(world.pointer().x);
}

void VolumeSlider::onReleaseAnywhere(World& world) {
    if (drag != 1) return;
    drag = 0;
    store(world);
}

void VolumeSlider::step(World& world, int direction) {
    auto& s = world.state();
    const double now = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0, 100.0) : 100;
    s.volume = std::clamp(std::round(now / 5) * 5 + 5 * direction, 0.0, 100.0);
    store(world);
}

void VolumeSlider::store(World& world) {
    storeNumber(world, "settings", "volume", world.state().volume);
    // The click of the new loudness, so the table hears what it chose.
    world.cue(Cue::press);
}

void VolumeSlider::draw(World& world, Canvas& canvas) {
    const double gain = world.state().volumeGain();
    const double left = x - kHalfTrack, right = x + kHalfTrack, at = left + 2 * kHalfTrack * gain;
    // A groove of dark wood with a brass rim, filled with beer up to the volume.
    drawRoundedPlate(canvas, Box{left - 22, y - 22, right + 22, y + 22}, 22, 4, Color{58, 33, 16}, Color{214, 160, 60});
    if (gain > 0) drawRoundedPlate(canvas, Box{left - 14, y - 14, at + 14, y + 14}, 14, 0, Color{240, 176, 40}, Color{240, 176, 40});
    // The knob: a cream coaster with the number on it, pressed down while dragged.
    const double r = drag == 1 ? 50 : 54;
    // A pixel wider than high: a band of no length is drawn by no canvas of the browser.
    drawRoundedPlate(canvas, Box{at - r - 1, y - r, at + r + 1, y + r}, r, 6, Color{255, 244, 214}, Color{214, 160, 60});
    drawText(canvas, FontRole::smallButton, formatNumber(std::round(gain * 100)), at, y + 3, HAlign::centre, VAlign::middle,
             Color{58, 33, 16});
}

// Writes to the state alone. Besides the Back button here, the back key of the set-up screen also
// stores `bordsp`.
void BoardDesignButton::onPress(World& world) {
    world.state().bordsp = design;
    frame = 1;
    world.cue(Cue::press);
}

void BoardDesignButton::update(World& world) { frame = nearlyEqual(world.state().bordsp, design) ? 1 : 0; }

void BoardDesignButton::draw(World&, Canvas& canvas) {
    // The board shows through the frame's window.
    const double scale = kPreviewSide / 960.0;
    // The picture is placed by its upper left corner, half a window left of and above the button's
    // centre. A board 960 wide shrinks to 260; for design 2, at x 795 and y 776, it starts at 665,
    // 646.
    canvas.image("bord" + std::to_string(design), 0, x - kPreviewSide / 2, y - kPreviewSide / 2, scale, scale, 0,
                 colors::white, 1);
    // The frame comes last, so that it covers the edges of the preview.
    drawSelf(canvas);
}

void BackToMenuButton::act(World& world) {
    // Reads the design from the state and not from a button, so the value is right even when no
    // design was pressed on this visit.
    storeNumber(world, "bord", "keuze", world.state().bordsp);
    world.goTo(screens::kMenu);
}

void BackToMenuButton::draw(World& world, Canvas& canvas) { drawBackCaption(*this, canvas, caption(world)); }

void buildOptionsScreen(World& world) {
    world.create<OptionsController>(0, 0);
    world.create<BackdropPicker>(0, 0);
    // A flag for every catalog, side by side in the order of their numbers.
    const auto& languages = catalogs();
    for (std::size_t i = 0; i < languages.size(); ++i)
        world.createKind(languages[i]->button, 960 + (static_cast<double>(i) - (languages.size() - 1) / 2.0) * kFlagStep,
                         kLanguageRowY);
    world.createKind("sound_onoff", kSoundX, kToggleRowY);
    world.createKind("vibratie_onoff", kVibrationX, kToggleRowY);
    world.createKind("rustig_onoff", kMotionX, kToggleRowY);
    world.create<VolumeSlider>(kVolumeX, kToggleRowY);
    for (int design = 1; design <= 4; ++design)
        world.createKind(seatKey(BoardDesignButton::kKindPrefix, design), 960 + 330 * (design - 2.5), kDesignRowY);
    world.create<BackToMenuButton>(kBackButtonX, kBackButtonY);
    world.create<HouseCardsButton>(1700, 1006);
    world.create<PacksButton>(1290, 1008);
}

void defineOptionsKinds(World& world) {
    world.defineKinds<OptionsController, BackToMenuButton, VolumeSlider>();
    for (const Catalog* c : catalogs())
        world.defineKind(c->button, [c] {
            auto e = std::make_unique<LanguageButton>();
            e->image = c->flag;
            e->value = static_cast<int>(std::lround(c->taal));
            return e;
        });
    using Which = SettingToggle::Which;
    for (auto [which, kind] : {std::pair{Which::sound, "sound_onoff"}, std::pair{Which::vibration, "vibratie_onoff"},
                               std::pair{Which::motion, "rustig_onoff"}})
        world.defineKind(kind, [which = which] {
            auto e = std::make_unique<SettingToggle>();
            e->which = which;
            return e;
        });
    world.defineFamily<BoardDesignButton>(BoardDesignButton::kKindPrefix, 4,
                                          [](BoardDesignButton& e, int design) { e.design = design; });
}

}  // namespace tk
