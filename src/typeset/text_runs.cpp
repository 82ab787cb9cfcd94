#include "typeset/text_runs.h"

#include <algorithm>

namespace tk {

namespace {


bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Blanks, digits, punctuation and the replacement character of a broken byte belong to
// no script: they go with the run around them.
bool isNeutral(char32_t c) {
    return c < 0x80 ? !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                    : (c == 0xA0 || in(c, 0x2000, 0x206F) || c == 0xFFFD);
}

// Marks that belong to the character before them: accents, emoji joiners and variation
// selectors, skin tones, keycaps.
bool attaches(char32_t c) {
    return in(c, 0x0300, 0x036F) || c == 0x200D || in(c, 0xFE00, 0xFE0F) || in(c, 0x1F3FB, 0x1F3FF) ||
           c == 0x20E3 || in(c, 0xE0020, 0xE007F) || in(c, 0x064B, 0x065F) || c == 0x0670;
}

}  // namespace

// Decodes the character at s[i] and moves i past it; a broken byte stands for itself.
char32_t decodeChar(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
    char32_t v = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return v;
}

bool isRightToLeft(char32_t c) {
    return in(c, 0x0590, 0x08FF) || in(c, 0xFB1D, 0xFDFF) || in(c, 0xFE70, 0xFEFF);
}

Face faceOf(char32_t c) {
    if (c <= 0x024F || in(c, 0x1E00, 0x1EFF) || in(c, 0x2000, 0x206F) || in(c, 0x20A0, 0x20BF)) return Face::main;
    if (in(c, 0x0600, 0x06FF) || in(c, 0x0750, 0x077F) || in(c, 0x08A0, 0x08FF) || in(c, 0xFB50, 0xFDFF) ||
        in(c, 0xFE70, 0xFEFF))
        return Face::arabic;
    if (in(c, 0x1100, 0x11FF) || in(c, 0x2E80, 0x2FFF) || in(c, 0x3000, 0x33FF) || in(c, 0x3400, 0x4DBF) ||
        in(c, 0x4E00, 0x9FFF) || in(c, 0xA960, 0xA97F) || in(c, 0xAC00, 0xD7FF) || in(c, 0xF900, 0xFAFF) ||
        in(c, 0xFE30, 0xFE4F) || in(c, 0xFF00, 0xFFEF) || in(c, 0x20000, 0x3FFFF))
        return Face::cjk;
    if (in(c, 0x1F000, 0x1FAFF) || in(c, 0x2600, 0x27BF) || in(c, 0x2B00, 0x2BFF) || in(c, 0x2300, 0x23FF))
        return Face::emoji;
    return Face::wide;
}

std::vector<TextRunPiece> splitRuns(std::string_view line) {
    // First in reading order: strong characters open or extend a run of their face and
    // direction; neutrals wait to see what follows them.
    std::vector<TextRunPiece> runs;
    std::string pending;  // neutrals not yet given to a run
    auto give = [&](TextRunPiece* to) {
        if (to) to->text += pending;
        else runs.push_back({pending, Face::main, false});
        pending.clear();
    };
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t from = i;
        const char32_t c = decodeChar(line, i);
        const std::string_view bytes = line.substr(from, i - from);
        if (attaches(c) && pending.empty() && !runs.empty()) {
            runs.back().text += bytes;
            continue;
        }
        if (isNeutral(c) || attaches(c)) {
            pending += bytes;
            continue;
        }
        const Face face = faceOf(c);
        const bool rtl = isRightToLeft(c);
        TextRunPiece* last = runs.empty() ? nullptr : &runs.back();
        const bool same = last && last->face == face && last->rightToLeft == rtl;
        if (!pending.empty()) {
            // Neutrals between two runs of one kind join them; otherwise they read in the
            // line's direction, left to right: with the run before when that one does,
            // else with this run when it does, else with the run before (two scripts
            // that both read right to left) or on their own at the start.
            if (same || (last && !last->rightToLeft)) give(last);
            else if (!rtl) {
                runs.push_back({pending, face, false});
                pending.clear();
            } else {
                give(last);
            }
        }
        last = runs.empty() ? nullptr : &runs.back();
        if (last && last->face == face && last->rightToLeft == rtl) last->text += bytes;
        else runs.push_back({std::string(bytes), face, rtl});
    }
    if (!pending.empty()) {
        if (!runs.empty() && !runs.back().rightToLeft) runs.back().text += pending;
        else runs.push_back({pending, Face::main, false});
    }
    // Then left to right on screen: each stretch of right-to-left runs in reverse.
    for (std::size_t i = 0; i < runs.size();) {
        if (!runs[i].rightToLeft) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < runs.size() && runs[j].rightToLeft) ++j;
        std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    return runs;
}

bool isOneMainRun(std::string_view line) {
    // What splitRuns would give as one run of the main face, left to right, found without
    // building it: Latin lines, nearly every line the game draws, then cost no memory.
    for (std::size_t i = 0; i < line.size();) {
        const char32_t c = decodeChar(line, i);
        if (!isNeutral(c) && !attaches(c) && (faceOf(c) != Face::main || isRightToLeft(c))) return false;
    }
    return true;
}

double Canvas::textWidth(FontRole role, std::string_view line, double size) {
    if (line.empty()) return 0;
    if (isOneMainRun(line)) return runWidth(TextStyle{role, Face::main, size, false}, line);
    double w = 0;
    for (const auto& run : splitRuns(line)) w += runWidth(TextStyle{role, run.face, size, run.rightToLeft}, run.text);
    return w;
}

void Canvas::textLine(FontRole role, std::string_view line, double left, double top, Color color, double alpha,
                      double size) {
    if (isOneMainRun(line)) {
        if (!line.empty()) textRun(TextStyle{role, Face::main, size, false}, line, left, top, color, alpha);
        return;
    }
    for (const auto& run : splitRuns(line)) {
        const TextStyle style{role, run.face, size, run.rightToLeft};
        textRun(style, run.text, left, top, color, alpha);
        left += runWidth(style, run.text);
    }
}

}  // namespace tk
