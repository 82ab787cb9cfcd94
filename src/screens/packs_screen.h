#pragma once
// The card packs' screen, reached from the options screen: a switch for each pack (the
// classic, party and soft packs) and one for water rounds. Each change is stored in
// "data.ini" at once ([pakket] klassiek, feest and zacht; [settings] water); the last
// pack on stays on. The back key and the Back button return to the options screen.
#include <string>

#include "screens/screen_parts.h"

namespace tk {

class World;

// controller_pakketten: applies the language table, draws the title, each pack's name,
// its line and its count of cards in the language in force, and the screen's message.
class PacksController final : public Element {
public:
    static constexpr const char* kKind = "controller_pakketten";
    std::string message;  // shown until messageLeft runs out
    int messageLeft = 0;

    void update(World&) override;
    void draw(World&, Canvas&) override;
    void onKeyRelease(World&, Key) override;
    Shape shape() const override { return NoShape{}; }
    void fields(Archive& a) override { a("message", message); a("messageLeft", messageLeft); }
};

// pakket_klassiek, pakket_feest, pakket_zacht and water_onoff: a release switches the
// pack (or water rounds) and stores it; the caption is the language's own on or off.
class PackToggle final : public Button {
public:
    static constexpr int kWater = 3;  // `pack` of the water rounds' switch
    int pack = 0;                     // CardPack, or kWater

    PackToggle() { image = "btn_toggle"; layer = 2; }
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("pack", pack); }

protected:
    void act(World&) override;
};

// terug_pakketten: back to the options screen.
class PacksBackButton final : public CaptionButton {
public:
    static constexpr const char* kKind = "terug_pakketten";
    PacksBackButton() { image = "btn_back"; captionKey = TextKey::terug; layer = 2; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

// kaarten: the options screen's way to this screen.
class PacksButton final : public Button {
public:
    static constexpr const char* kKind = "kaarten";
    PacksButton() { image = "btn_house"; layer = 2; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

// Stores the packs in play and water rounds as the shared state holds them.
void storePacks(World& world);

void buildPacksScreen(World& world);
void definePacksKinds(World& world);

}  // namespace tk
