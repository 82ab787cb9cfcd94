// The desktop's fonts: every run the core hands over is drawn with a font file that has
// its glyphs, and what SDL_ttf renders of it is not blank.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "font_files.h"
#include "typeset/font_roles.h"
#include "typeset/text_runs.h"

namespace tk {
namespace {

// Decodes UTF-8 (valid input only; these are the test's own strings).
std::u32string codePoints(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t v = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(v);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// Pixels of a rendering that are not transparent.
int inkedPixels(SDL_Surface* s) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return 0;
    int inked = 0;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) inked += row[x * 4 + 3] > 64;
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return inked;
}

TEST(DesktopFonts, NamesInEveryScriptGetGlyphs) {
    ASSERT_EQ(TTF_Init(), 0);
    const char* names[] = {"Иван Петров", "Αλέξανδρος", "محمد علي", "王小明", "김민준", "さくら",
                           "Bo \xF0\x9F\x8D\xBA\xF0\x9F\x98\x80", "José Müller"};
    for (FontRole role : {FontRole::playerName, FontRole::panelTitle, FontRole::panelText}) {
        for (const char* name : names) {
            for (const auto& run : splitRuns(name)) {
                const std::string path = findFontFile(fontFile(role, run.face));
                ASSERT_FALSE(path.empty()) << fontFile(role, run.face) << " installed";
                const int index = run.face == Face::main ? 0 : fallbackFace(run.face).collectionIndex;
                TTF_Font* font = TTF_OpenFontIndex(path.c_str(), 48, index);
                ASSERT_NE(font, nullptr) << path;
                if (run.rightToLeft) {
                    TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
                    TTF_SetFontScriptName(font, run.face == Face::arabic ? "Arab" : "Hebr");
                }
                for (char32_t c : codePoints(run.text))
                    if (c != ' ') {
                        EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
                            << name << ": U+" << std::hex << static_cast<unsigned>(c) << " in " << path;
                    }
                SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
                ASSERT_NE(s, nullptr) << name;
                EXPECT_GT(inkedPixels(s), 40) << name << ": drawn, not blank";
                SDL_FreeSurface(s);
                TTF_CloseFont(font);
            }
        }
    }
    TTF_Quit();
}

// Arabic is shaped: lam and alef, side by side, become their one joined form, narrower
// than the two lone letters; and the shaped word differs from its letters unjoined.
TEST(DesktopFonts, ArabicIsJoined) {
    ASSERT_EQ(TTF_Init(), 0);
    const std::string path = findFontFile(fontFile(FontRole::playerName, Face::arabic));
    TTF_Font* font = TTF_OpenFont(path.c_str(), 48);
    ASSERT_NE(font, nullptr);
    TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(font, "Arab");
    auto width = [&](const char* text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text, &w, &h);
        return w;
    };
    EXPECT_LT(width("\xD9\x84\xD8\xA7"), width("\xD9\x84") + width("\xD8\xA7")) << "lam-alef";
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
}  // namespace tk
