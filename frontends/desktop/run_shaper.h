#pragma once
// What SDL_ttf does not do by itself: the core hands the desktop a line cut into runs
// of one face and one direction; each run is cut again here into the pieces one font
// draws in one direction, as the browser would draw them. FriBidi gives each character
// its embedding level (digits inside a Hebrew name stay left to right), HarfBuzz gives
// its script (Devanagari and Thai inside an "other alphabets" run), and fontconfig
// picks, for a piece its face's own font cannot draw, an installed font that has every
// one of its characters. Blanks beside an emoji are drawn in the role's own face, so an
// emoji leaves no wider gap than its own advance.
#include <string>
#include <string_view>
#include <vector>

#include "draw/canvas.h"

namespace tk {

struct ShapedPiece {
    std::string text;          // in reading order
    bool rightToLeft = false;  // shaped and laid out from its right end
    std::string script;        // ISO 15924 tag for the shaper ("Latn", "Hebr", "Deva" …)
    std::string fontPath;      // empty: the face's own font (the role's file or its fallback)
    int fontIndex = 0;         // the face in a collection file
    bool roleFace = false;     // blanks beside an emoji: drawn in the role's own face
};

// The pieces of one core run, left to right as they stand on screen. faceFile is the
// full path of the font the run's face names; a piece that font covers keeps it.
std::vector<ShapedPiece> shapeRun(std::string_view run, Face face, bool rightToLeft, const std::string& faceFile);

// The full path of a font file among the fonts fontconfig knows, found by its file name;
// "" when it is not installed.
std::string installedFontFile(const std::string& fileName);

// Whether the font file (face index) has a glyph for every character of text, by its
// fontconfig character set.
bool fontCovers(const std::string& path, int index, std::string_view text);

}  // namespace tk
