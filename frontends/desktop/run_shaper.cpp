/*
 * Cuts one run of text into pieces that a single font draws in a single direction, and looks fonts
 * up through fontconfig. shapeRun decodes the run, gives its characters levels and scripts, groups
 * equal neighbours into spans, puts the spans in screen order, and then picks a font file for
 * them. Character sets, substitute fonts and files found by name are remembered in static maps for
 * the life of the process. The public functions take fcLock before they touch those maps or
 * fontconfig; the helpers that use them expect it to be held already.
 */
#include "run_shaper.h"

#include <fontconfig/fontconfig.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "typeset/text_runs.h"

namespace tk {

namespace {

// The characters of s, with where each starts (and the end); a broken byte stands for
// itself, as the core's own run cutting reads it.
std::vector<char32_t> decodeAll(std::string_view s, std::vector<std::size_t>& starts) {
    std::vector<char32_t> out;
    // decodeChar moves i past the character it reads, so the loop has no step of its own.
    // Character k takes the bytes from starts[k] up to starts[k + 1], which the extra end entry
    // makes true for the last one too.
    for (std::size_t i = 0; i < s.size();) {
        starts.push_back(i);
        out.push_back(decodeChar(s, i));
    }
    starts.push_back(s.size());
    return out;
}

std::string scriptTag(hb_script_t script) {
    // HarfBuzz writes four letters and no terminator; the zeroed fifth byte ends the string.
    char tag[5] = {};
    hb_tag_to_string(hb_script_to_iso15924_tag(script), tag);
    return tag;
}

bool isBlank(char32_t c) { return c == ' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200A); }

FcConfig* fontConfig() {
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

// fontconfig is not safe to call from two threads at once.
std::mutex& fcLock() {
    // The mutex is not recursive: a function that takes it must not call another that does.
    static std::mutex m;
    return m;
}

// The caller holds fcLock. The set belongs to the map and must not be destroyed by the caller; a
// file that cannot be read is remembered as null and not queried again.
FcCharSet* charsetOf(const std::string& path, int index) {
    static std::map<std::pair<std::string, int>, FcCharSet*> known;
    const auto key = std::make_pair(path, index);
    if (auto it = known.find(key); it != known.end()) return it->second;
    FcCharSet* set = nullptr;
    int count = 0;
    if (FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), index, nullptr, &count)) {
        FcCharSet* found = nullptr;
        // found belongs to the pattern; the copy holds its own reference, which outlives
        // FcPatternDestroy.
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &found) == FcResultMatch) set = FcCharSetCopy(found);
        FcPatternDestroy(p);
    }
    return known[key] = set;
}

// Control characters and blanks are not required of the font, so a piece of blanks alone is
// covered by any set except a null one.
bool covers(FcCharSet* set, const std::vector<char32_t>& chars) {
    if (!set) return false;
    for (char32_t c : chars)
        if (c > 0x20 && !isBlank(c) && !FcCharSetHasChar(set, c)) return false;
    return true;
}

// A bold face of the script's own family that has every character, as fontconfig orders
// the installed fonts for it.
std::pair<std::string, int> fallbackFor(const std::vector<char32_t>& chars, const std::string& script) {
    static std::map<std::pair<std::string, std::u32string>, std::pair<std::string, int>> known;
    // The characters count in their order, so the same letters arranged differently are looked up
    // anew.
    const auto key = std::make_pair(script, std::u32string(chars.begin(), chars.end()));
    if (auto it = known.find(key); it != known.end()) return it->second;
    std::pair<std::string, int> best;
    FcPattern* want = FcPatternCreate();
    FcCharSet* need = FcCharSetCreate();
    // These are the characters that covers also demands; a font is not refused for lacking a
    // blank.
    for (char32_t c : chars)
        if (c > 0x20 && !isBlank(c)) FcCharSetAddChar(need, c);
    FcPatternAddCharSet(want, FC_CHARSET, need);
    // Weight and family steer the order of the sorted list and exclude nothing; the subset test
    // below decides.
    FcPatternAddInteger(want, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans"));
    FcPatternAddBool(want, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(fontConfig(), want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    // Trimming is off. With it, a font holding both a and b could be dropped because one earlier
    // font has a and another has b, though it alone can draw the whole piece.
    if (FcFontSet* sorted = FcFontSort(fontConfig(), want, FcFalse, nullptr, &result)) {
        for (int i = 0; i < sorted->nfont && best.first.empty(); ++i) {
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch) continue;
            if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
            // file points into the font set, so its text is copied here, before the set is
            // destroyed.
            if (FcCharSetIsSubset(need, has)) best = {reinterpret_cast<const char*>(file), index};
        }
        FcFontSetDestroy(sorted);
    }
    FcCharSetDestroy(need);
    FcPatternDestroy(want);
    // A failed search is remembered as an empty path, which leaves the piece with its face's own
    // font.
    return known[key] = best;
}

}  // namespace

std::string installedFontFile(const std::string& fileName) {
    std::lock_guard<std::mutex> hold(fcLock());
    static std::map<std::string, std::string> found;
    if (auto it = found.find(fileName); it != found.end()) return it->second;
    // The entry exists before the search, so a missing file stays "" for later calls, even if it
    // is installed meanwhile. References into a std::map survive later insertions.
    std::string& path = found[fileName];
    FcPattern* any = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* all = FcFontList(fontConfig(), any, fields)) {
        std::vector<std::string> matches;
        for (int i = 0; i < all->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(all->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            const std::string p = reinterpret_cast<const char*>(file);
            const auto slash = p.rfind('/');
            if (p.substr(slash == std::string::npos ? 0 : slash + 1) == fileName) matches.push_back(p);
        }
        // The same file may be installed twice; the choice does not depend on fontconfig's order.
        std::sort(matches.begin(), matches.end());
        if (!matches.empty()) path = matches.front();
        FcFontSetDestroy(all);
    }
    FcObjectSetDestroy(fields);
    FcPatternDestroy(any);
    return path;
}

bool fontCovers(const std::string& path, int index, std::string_view text) {
    std::lock_guard<std::mutex> hold(fcLock());
    std::vector<std::size_t> starts;
    return covers(charsetOf(path, index), decodeAll(text, starts));
}

std::vector<ShapedPiece> shapeRun(std::string_view run, Face face, bool rightToLeft, const std::string& faceFile) {
    std::vector<ShapedPiece> pieces;
    if (run.empty()) return pieces;
    std::vector<std::size_t> starts;
    const std::vector<char32_t> chars = decodeAll(run, starts);
    const auto n = static_cast<FriBidiStrIndex>(chars.size());

    // Levels: even reads left to right, odd right to left, within the run's own direction.
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    // FriBidi overwrites these levels; on failure it returns 0 and the whole run falls back to its
    // own direction below.
    std::vector<FriBidiLevel> levels(chars.size(), rightToLeft ? 1 : 0);
    std::vector<FriBidiChar> text(chars.begin(), chars.end());
    fribidi_get_bidi_types(text.data(), n, types.data());
    fribidi_get_bracket_types(text.data(), n, types.data(), brackets.data());
    FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()))
        std::fill(levels.begin(), levels.end(), rightToLeft ? 1 : 0);

    // Scripts: a character of no script (blanks, digits, marks) takes its neighbour's.
    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(chars.size());
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const hb_script_t s = hb_unicode_script(ufuncs, chars[i]);
        scripts[i] = (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) ? last : s;
        if (scripts[i] != HB_SCRIPT_INVALID) last = scripts[i];
    }
    // The backward pass serves characters that had no script before them: the leading digits of
    // "12 שלום" become Hebrew. A run of digits alone finds no neighbour either way and becomes
    // Latin.
    hb_script_t next = HB_SCRIPT_INVALID;
    for (std::size_t i = chars.size(); i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_INVALID) scripts[i] = next == HB_SCRIPT_INVALID ? HB_SCRIPT_LATIN : next;
        else next = scripts[i];
    }
    // Blanks next to an emoji go in the role's face; an emoji run's blanks never widen it.
    std::vector<bool> roleBlank(chars.size(), false);
    if (face == Face::emoji)
        for (std::size_t i = 0; i < chars.size(); ++i) roleBlank[i] = isBlank(chars[i]);

    // Pieces in reading order: one level, one script, one kind of blank.
    struct Span {
        std::size_t from, to;
    };
    std::vector<Span> spans;
    // In a right-to-left run "אב 12" the levels are 1 1 1 2 2 and the scripts all Hebrew, so the
    // spans are 0 to 3 and 3 to 5.
    for (std::size_t i = 0; i < chars.size();) {
        std::size_t j = i + 1;
        while (j < chars.size() && levels[j] == levels[i] && scripts[j] == scripts[i] && roleBlank[j] == roleBlank[i])
            ++j;
        spans.push_back({i, j});
        i = j;
    }
    // On screen: the usual reordering, the highest levels reversed first.
    std::vector<std::size_t> order(spans.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // 255 lies above any level FriBidi gives, so without an odd level the loop below does not run
    // and the spans keep their reading order.
    FriBidiLevel top = 0, lowestOdd = 255;
    for (const auto& s : spans) {
        top = std::max(top, levels[s.from]);
        if (levels[s.from] % 2) lowestOdd = std::min(lowestOdd, levels[s.from]);
    }
    // For spans of levels 1 and 2, pass 2 reverses the second alone, which changes nothing, and
    // pass 1 reverses both: the digits of "אב 12" end up on the left.
    for (int level = top; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (levels[spans[order[i]].from] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && levels[spans[order[j]].from] >= level) ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }

    // The lock is first needed here and stays held through the loop, because charsetOf and
    // fallbackFor share the static maps.
    std::lock_guard<std::mutex> hold(fcLock());
    // With no face file the set is null and covers nothing, so the pieces of a face other than
    // emoji look for a substitute.
    FcCharSet* own = faceFile.empty() ? nullptr : charsetOf(faceFile, 0);
    for (std::size_t k : order) {
        const Span& s = spans[k];
        ShapedPiece piece;
        // The bytes stay in reading order; it is the order of the pieces that follows the screen.
        piece.text = std::string(run.substr(starts[s.from], starts[s.to] - starts[s.from]));
        piece.rightToLeft = levels[s.from] % 2 == 1;
        piece.script = scriptTag(scripts[s.from]);
        piece.roleFace = roleBlank[s.from];
        const std::vector<char32_t> part(chars.begin() + static_cast<std::ptrdiff_t>(s.from),
                                         chars.begin() + static_cast<std::ptrdiff_t>(s.to));
        // Emoji keep their colour font: fontconfig would offer outline symbols first.
        if (!piece.roleFace && face != Face::emoji && !covers(own, part)) {
            const auto [path, index] = fallbackFor(part, piece.script);
            piece.fontPath = path;
            piece.fontIndex = index;
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace tk
