#include "typeset/font_roles.h"

#include <iterator>

namespace tk {

namespace {

// The table is assets/fonts.json's, which the browser build's staging reads for the
// fonts it ships. There: a bold, friendly display face for titles, buttons, names and
// counts; a very readable one for card texts and messages. The texts of cards and
// panels, labels, buttons and notes are at least 48 layout pixels: 18 CSS pixels on a
// phone held sideways, readable at arm's length. The long information text keeps a
// smaller message face to fit.
constexpr FontRoleEntry kRoles[] = {
#include "font_roles.inc"
};

static_assert(std::size(kRoles) == kFontRoleCount && eachKeyOnce(kRoles, &FontRoleEntry::role, 0, kFontRoleCount),
              "assets/fonts.json names every font role once");

}  // namespace

const FontRoleEntry& fontRoleEntry(FontRole role) {
    for (const auto& r : kRoles)
        if (r.role == role) return r;
    return fontRoleEntry(FontRole::screenTitle);  // no such role: the titles' face
}

}  // namespace tk
