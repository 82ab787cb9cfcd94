#pragma once
// The information screen: the rules of the game in the current language.
#include <string_view>
#include <vector>

#include "screens/screen_parts.h"

namespace tk {

class World;

// controller_info_menu: applies the language table every frame and draws the title and
// the rules, one page of them; the back key goes to the main menu.
class InfoController final : public Element {
public:
    static constexpr const char* kKind = "controller_info_menu";
    int pagina = 0;  // the page of the rules shown, from 0

    void update(World&) override;
    void draw(World&, Canvas&) override;
    void onKeyRelease(World&, Key) override;
    Shape shape() const override { return NoShape{}; }
    void fields(Archive& a) override { a("pagina", pagina); }

    // The rules' anchor and the widest line.
    static constexpr double kRulesX = 960, kRulesY = 480, kRulesWidth = 1800;
};

// uitleg_pagina: turns to the next page of the rules, from the last back to the first;
// it shows which page is on show.
class InfoPageButton final : public Button {
public:
    static constexpr const char* kKind = "uitleg_pagina";
    static constexpr double kX = 1680, kY = 1000;
    InfoPageButton() { image = "btn_small"; layer = 2; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
    FontRole captionFont() const override { return FontRole::smallButton; }
};

// The rules in the message font do not fit the board on one screen: they come in pages,
// the last paragraph (after the last blank line) on a page of its own.
std::vector<std::string_view> rulesPages(std::string_view rules);

// terug_info: the way back to the main menu on a touch screen, where there may be no
// back key. It stores nothing.
class InfoBackButton final : public CaptionButton {
public:
    static constexpr const char* kKind = "terug_info";
    InfoBackButton() { image = "btn_back"; captionKey = TextKey::terug; layer = 2; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

// The rules for a language: 1 Dutch, 2 English; empty for any other value.
std::string_view rulesText(double taal, bool soft = false);

void buildInfoScreen(World& world);
void defineInfoKinds(World& world);

}  // namespace tk
