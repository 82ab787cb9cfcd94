// The desktop's text as the browser draws it: each line the core cuts into runs is cut
// again into pieces of one level, one script and one font. The expected orders follow
// the Unicode bidirectional algorithm (digits inside a right-to-left name keep their
// order), and a script the face's own font lacks gets an installed font that has it.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_files.h"
#include "typeset/font_roles.h"
#include "typeset/text_runs.h"
#include "run_shaper.h"
#include "sdl_canvas.h"

namespace tk {
namespace {

struct Shown {
    std::string text;
    bool rightToLeft;
    std::string font;  // the file name of the font it is drawn with
};

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The whole line as the desktop draws it, left to right on screen.
std::vector<Shown> shownPieces(const std::string& line) {
    std::vector<Shown> out;
    for (const auto& run : splitRuns(line)) {
        const std::string faceFile = findFontFile(fontFile(FontRole::playerName, run.face));
        for (const auto& piece : shapeRun(run.text, run.face, run.rightToLeft, faceFile)) {
            const std::string font = piece.roleFace ? fontFile(FontRole::playerName, Face::main)
                                     : piece.fontPath.empty() ? baseName(faceFile)
                                                              : baseName(piece.fontPath);
            out.push_back({piece.text, piece.rightToLeft, font});
        }
    }
    return out;
}

std::string describe(const std::vector<Shown>& pieces) {
    std::string s;
    for (const auto& p : pieces) s += "[" + p.text + (p.rightToLeft ? "|rtl|" : "|ltr|") + p.font + "] ";
    return s;
}

TEST(RunShaper, PiecesStandInTheOrderAndFontsTheBrowserShows) {
    const std::string role = fontFile(FontRole::playerName, Face::main);
    const std::string wide = fontFile(FontRole::playerName, Face::wide);
    const std::string arabic = fontFile(FontRole::playerName, Face::arabic);
    const std::string emoji = fontFile(FontRole::playerName, Face::emoji);
    const struct {
        const char* line;
        std::vector<Shown> expected;  // the font "" stands for any file whose name holds want
        const char* want;
    } cases[] = {
        // Hebrew with digits: the number reads left to right between the two words.
        {"\u05d3\u05d5\u05d3 123 \u05db\u05d4\u05df",
         {{" \u05db\u05d4\u05df", true, wide}, {"123", false, wide}, {"\u05d3\u05d5\u05d3 ", true, wide}}, ""},
        {"\u05e0\u05d5\u05e2\u05d4 2 \u05d1\u05f3",
         {{" \u05d1\u05f3", true, wide}, {"2", false, wide}, {"\u05e0\u05d5\u05e2\u05d4 ", true, wide}}, ""},
        // Arabic with Latin and an emoji inside: the Latin keeps its own face, the emoji its
        // colour font, and the blank after the emoji the role's face.
        {"Ali \u0639\u0644\u064a \U0001F37A Zo\u00eb",
         {{"Ali ", false, role}, {"\u0639\u0644\u064a", true, arabic}, {" ", false, role}, {"\U0001F37A", false, emoji},
          {" ", false, role}, {"Zo\u00eb", false, role}}, ""},
        // Devanagari and Thai: the faces the game names lack them; fontconfig finds a font that has them.
        {"\u092e\u094b\u0939\u0928 \u0936\u0930\u094d\u092e\u093e",
         {{"\u092e\u094b\u0939\u0928 \u0936\u0930\u094d\u092e\u093e", false, ""}}, "Devanagari"},
        {"\u0e2a\u0e21\u0e0a\u0e32\u0e22 \u0e43\u0e08\u0e14\u0e35", {{"\u0e2a\u0e21\u0e0a\u0e32\u0e22 \u0e43\u0e08\u0e14\u0e35", false, ""}}, "Thai"},
    };
    for (const auto& c : cases) {
        const auto got = shownPieces(c.line);
        ASSERT_EQ(got.size(), c.expected.size()) << c.line << ": " << describe(got);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.expected[i].text) << c.line << ": " << describe(got);
            EXPECT_EQ(got[i].rightToLeft, c.expected[i].rightToLeft) << c.line << ": " << describe(got);
            if (c.expected[i].font.empty())
                EXPECT_NE(got[i].font.find(c.want), std::string::npos) << c.line << ": " << describe(got);
            else
                EXPECT_EQ(got[i].font, c.expected[i].font) << c.line << ": " << describe(got);
        }
    }
}

TEST(RunShaper, FontsAreFoundByTheirFilesAndCoverWhatTheyDraw) {
    const std::string lato = findFontFile(fontFile(FontRole::playerName, Face::main));
    ASSERT_FALSE(lato.empty()) << "fontconfig knows the role's own font";
    EXPECT_EQ(findFontFile("NoSuchFont-Bold.ttf"), "");
    EXPECT_TRUE(fontCovers(lato, 0, "Zo\u00eb J\u00f6rg"));
    EXPECT_FALSE(fontCovers(lato, 0, "\u05d3\u05d5\u05d3"));
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// The rows of a surface that hold ink: its height in pixels.
int inkHeight(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    int top = -1, bottom = -1;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4] > 128) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return top < 0 ? 0 : bottom - top + 1;
}

// A capital of another alphabet stands as tall as the role face's own capital, and a
// blank after an emoji is no wider than a blank in the role's face.
TEST(RunShaper, FallbackCapitalsMatchTheRoleFaceAndEmojiLeaveNoGap) {
    ASSERT_EQ(SDL_Init(0), 0);
    ASSERT_EQ(TTF_Init(), 0);
    {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        SdlCanvas canvas(renderer, std::string(TK_SOURCE_DIR) + "/assets");
        canvas.resize(1920, 1080);
        auto height = [&](Face face, const char* text) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            canvas.textRun(TextStyle{FontRole::screenTitle, face}, text, 100, 100, colors::white, 1);
            SDL_RenderPresent(renderer);
            return inkHeight(target);
        };
        const int latin = height(Face::main, "H");
        const int cyrillic = height(Face::wide, "\u041d");
        ASSERT_GT(latin, 20);
        EXPECT_NEAR(cyrillic, latin, 2) << "Cyrillic En against Latin H";
        const double blank = canvas.runWidth(TextStyle{FontRole::playerName, Face::main}, " ");
        const double beer = canvas.runWidth(TextStyle{FontRole::playerName, Face::emoji}, "\U0001F37A");
        const double beerAndBlank = canvas.runWidth(TextStyle{FontRole::playerName, Face::emoji}, "\U0001F37A ");
        EXPECT_NEAR(beerAndBlank - beer, blank, 0.5);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    TTF_Quit();
    SDL_Quit();
}

}  // namespace
}  // namespace tk
