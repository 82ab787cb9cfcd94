/*
 * Checks the three card decks in Dutch, English and German, from the stored entries to the
 * finished cards. The raw entries are tested for number, length and markers; then cards are drawn
 * with seeded generators and held against patterns built from those same entries, so the tests
 * need no copy of the texts. Because the seeds are fixed, each run draws the same cards. Marker
 * positions are written out by entry index, so inserting or moving an entry means changing those
 * indexes too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cards/decks.h"
#include "text_counting.h"

namespace tk {
namespace {

constexpr Deck kDecks[] = {Deck::opdrachten, Deck::vragen, Deck::drinken};
constexpr int kDutch = 1;
constexpr int kEnglish = 2;
constexpr int kGerman = 3;
constexpr int kLanguages[] = {kDutch, kEnglish, kGerman};

// Two decimals as twoDecimals writes them for a value in [0, 10].
const std::string kNum = R"(\d{1,2}\.\d{2})";

using test::count;

// Counts the bytes that do not continue a UTF-8 character, that is, those not of the form
// 10xxxxxx. "ü" is C3 BC: C3 counts, BC doesn't, which makes one.
std::size_t codePoints(std::string_view s) {
    std::size_t n = 0;
    for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Puts a backslash before each character with a meaning in a regular expression, so that card text
// matches literally. Bytes of accented letters pass through unchanged.
std::string regexEscape(std::string_view s) {
    std::string out;
    for (const char c : s) {
        if (std::string_view(R"(\^$.|?*+()[]{}/-)").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// A pattern that matches exactly the cards the raw entry can turn into.
std::regex cardPattern(std::string_view raw, const std::string& name) {
    std::string pattern;
    for (std::size_t i = 0; i < raw.size();) {
        // At the end of the text substr gives a shorter piece, which simply doesn't equal the
        // marker, so no length check is needed here.
        if (raw.substr(i, kNameMarker.size()) == kNameMarker) {
            pattern += regexEscape(name);
            i += kNameMarker.size();
        } else if (raw.substr(i, kNumberMarker.size()) == kNumberMarker) {
            pattern += kNum;
            i += kNumberMarker.size();
        } else if (raw.substr(i, kOperatorMarker.size()) == kOperatorMarker) {
            // The minus stands first in the brackets, where it means itself and not a range.
            pattern += "[-+x/]";
            i += kOperatorMarker.size();
        } else {
            pattern += regexEscape(raw.substr(i++, 1));
        }
    }
    return std::regex(pattern);
}

std::string fillNames(std::string_view raw, const std::string& name) {
    std::string out(raw);
    // The search goes on behind the inserted name. A name that itself contains the marker is
    // therefore not filled again, and the loop ends.
    for (auto at = out.find(kNameMarker); at != std::string::npos;
         at = out.find(kNameMarker, at + name.size()))
        out.replace(at, kNameMarker.size(), name);
    return out;
}

TEST(Decks, SizesAreEqualInBothLanguages) {
    const std::pair<Deck, std::size_t> sizes[] = {
        {Deck::opdrachten, 15}, {Deck::vragen, 10}, {Deck::drinken, 12}};
    for (const auto& [deck, size] : sizes) {
        EXPECT_EQ(deckSize(deck), size);
        // An index past the end must give an empty text and not fail: with 15 entries, index 14
        // has text and index 15 has none.
        for (const int lang : kLanguages) {
            EXPECT_FALSE(deckEntry(deck, lang, size - 1).empty()) << lang;
            EXPECT_TRUE(deckEntry(deck, lang, size).empty()) << lang;
        }
    }
}

TEST(Decks, MarkersSitOnlyWhereExpectedAndMatchAcrossLanguages) {
    struct Markers {
        Deck deck;
        std::size_t index;
        std::size_t names, numbers, operators;
    };
    // Only entries with markers are listed. The loop below expects zero of each marker for the
    // others, so a marker added to a text anywhere else fails the test.
    const Markers withMarkers[] = {
        {Deck::opdrachten, 10, 2, 0, 0},
        {Deck::vragen, 1, 1, 0, 0},
        {Deck::vragen, 8, 0, 2, 1},
        {Deck::drinken, 3, 1, 0, 0},
        {Deck::drinken, 11, 0, 1, 0},
    };
    for (const Deck deck : kDecks) {
        for (std::size_t i = 0; i < deckSize(deck); ++i) {
            Markers expected{deck, i, 0, 0, 0};
            for (const auto& m : withMarkers)
                if (m.deck == deck && m.index == i) expected = m;
            for (const int lang : kLanguages) {
                const auto raw = deckEntry(deck, lang, i);
                SCOPED_TRACE(std::string(raw));
                EXPECT_EQ(count(raw, kNameMarker), expected.names);
                EXPECT_EQ(count(raw, kNumberMarker), expected.numbers);
                EXPECT_EQ(count(raw, kOperatorMarker), expected.operators);
                // Nothing brace-like beyond the markers themselves.
                EXPECT_EQ(count(raw, "{"), expected.names + expected.numbers + expected.operators);
            }
        }
    }
}

TEST(Decks, EntriesAreSingleParagraphsOfReadableLength) {
    for (const Deck deck : kDecks)
        for (std::size_t i = 0; i < deckSize(deck); ++i)
            for (const int lang : kLanguages) {
                const auto raw = deckEntry(deck, lang, i);
                SCOPED_TRACE(std::string(raw));
                // Length is counted in code points, so accented letters don't weigh double in any
                // language.
                EXPECT_GE(codePoints(raw), 40u);
                EXPECT_LE(codePoints(raw), 240u);
                EXPECT_EQ(raw.find_first_of("#\r\n"), std::string_view::npos);
                EXPECT_NE(raw.front(), ' ');
                EXPECT_NE(raw.back(), ' ');
            }
}

TEST(Decks, TwoDecimals) {
    // Halves round away from zero as the number is written, not as it is stored: 2.675 is held as
    // slightly less than that, and still has to give 2.68. A result of zero carries no minus sign,
    // and NaN and infinity read "0.00". The largest double below 10 gives "10.00", which is why
    // kNum allows two digits before the point.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.00"},     {-0.0, "0.00"},   {0.004, "0.00"},     {0.005, "0.01"},
        {0.01, "0.01"},    {1.0, "1.00"},    {7.45, "7.45"},      {3.005, "3.01"},
        {0.285, "0.29"},   {2.675, "2.68"},  {1.015, "1.02"},     {9.994, "9.99"},
        {9.995, "10.00"},  {9.999, "10.00"}, {99.995, "100.00"},  {-0.004, "0.00"},
        {-2.675, "-2.68"}, {1e-300, "0.00"}, {1234567.891, "1234567.89"},
        {std::nextafter(10.0, 0.0), "10.00"},
        {std::numeric_limits<double>::quiet_NaN(), "0.00"},
        {std::numeric_limits<double>::infinity(), "0.00"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(twoDecimals(v), expected) << v;
}

TEST(Decks, SeededDrawsReachEveryEntryAndFillEveryMarker) {
    const std::string name = "Sam";
    for (const Deck deck : kDecks)
        for (const int lang : kLanguages) {
            // The patterns are compiled once per deck and language, outside the draw loop, because
            // building a std::regex is costly.
            std::vector<std::regex> patterns;
            for (std::size_t i = 0; i < deckSize(deck); ++i)
                patterns.push_back(cardPattern(deckEntry(deck, lang, i), name));
            std::vector<int> hits(deckSize(deck), 0);
            Random rng(2024);
            for (int draw = 0; draw < 1000; ++draw) {
                const std::string card = drawCard(deck, lang, name, rng);
                std::size_t matched = 0;
                // All patterns are tried even after a match. Exactly one match then shows both
                // that the card came from an entry with its markers filled and that no two entries
                // can be confused.
                for (std::size_t i = 0; i < patterns.size(); ++i)
                    if (std::regex_match(card, patterns[i])) ++hits[i], ++matched;
                ASSERT_EQ(matched, 1u) << card;
            }
            for (std::size_t i = 0; i < hits.size(); ++i)
                EXPECT_GT(hits[i], 0) << "deck " << static_cast<int>(deck) << " entry " << i;
        }
}

TEST(Decks, CalculatorQuestionShowsNumberOperatorNumber) {
    for (const int lang : kLanguages) {
        const auto raw = deckEntry(Deck::vragen, lang, 8);
        // The text before the first colon recognises the question among the drawn cards. It must
        // hold no marker, or it would not appear unchanged in a finished card.
        const std::string leadIn(raw.substr(0, raw.find(':')));
        ASSERT_EQ(leadIn.find('{'), std::string::npos);
        // Groups 1 and 3 are the numbers and group 2 is the operator, as in ":3.20 x 7.45=?" after
        // the lead-in.
        const std::regex shape(regexEscape(leadIn) + ":(" + kNum + ") ([-+x/]) (" + kNum + ")=\\?");
        std::set<std::string> operators;
        bool numbersDiffer = false;
        Random rng(99);
        for (int draw = 0; draw < 2000; ++draw) {
            const std::string card = drawCard(Deck::vragen, lang, "Sam", rng);
            // rfind with position 0 looks only at the start of the card, so this skips every other
            // question.
            if (card.rfind(leadIn, 0) != 0) continue;
            std::smatch m;
            ASSERT_TRUE(std::regex_match(card, m, shape)) << card;
            operators.insert(m[2]);
            // Two equal numbers in one card are allowed; over all the draws they must differ at
            // least once, which a single number used twice would never do.
            numbersDiffer |= m[1] != m[3];
        }
        EXPECT_EQ(operators, (std::set<std::string>{"+", "-", "x", "/"}));
        EXPECT_TRUE(numbersDiffer);
    }
}

TEST(Decks, TelevisionCardNamesAChannelNumber) {
    for (const int lang : kLanguages) {
        const auto raw = deckEntry(Deck::drinken, lang, 11);
        const auto at = raw.find(kNumberMarker);
        ASSERT_NE(at, std::string_view::npos);
        const std::string before(raw.substr(0, at));
        const std::string after(raw.substr(at + kNumberMarker.size()));
        // The number is followed directly by a full stop, so a card reads like "7.45." at that
        // place.
        ASSERT_EQ(after.front(), '.');
        const std::regex shape(regexEscape(before) + kNum + regexEscape(after));
        int seen = 0;
        Random rng(5);
        for (int draw = 0; draw < 500; ++draw) {
            const std::string card = drawCard(Deck::drinken, lang, "Sam", rng);
            if (card.rfind(before, 0) != 0) continue;
            EXPECT_TRUE(std::regex_match(card, shape)) << card;
            ++seen;
        }
        // Without this the test would pass even if the card never came up and nothing was matched.
        EXPECT_GT(seen, 0);
    }
}

TEST(Decks, NameIsInsertedVerbatimInEveryPlace) {
    // A name that looks like markup must come out exactly as typed.
    const std::string name = "Ünal #1 {getal}";
    for (const int lang : kLanguages) {
        const std::string expected = fillNames(deckEntry(Deck::opdrachten, lang, 10), name);
        // The name has to stand in two places, so that filling only the first would be noticed.
        ASSERT_EQ(count(expected, name), 2u);
        bool seen = false;
        Random rng(11);
        for (int draw = 0; draw < 500 && !seen; ++draw)
            seen = drawCard(Deck::opdrachten, lang, name, rng) == expected;
        EXPECT_TRUE(seen) << expected;
    }
}

TEST(Decks, UnknownLanguageFallsBackToDutch) {
    // The language number is a double, and values such as 1e308 or NaN can't be converted to an
    // int with a defined result. 3.5 must not be cut down to 3, which would be German.
    const double values[] = {4.0, 3.5, -1.0, 0.0, 1e308, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (const Deck deck : kDecks)
        for (const double taal : values) {
            // Two generators with the same seed make the same choices, so any difference between
            // the cards comes from the language.
            Random a(31), b(31);
            const std::string card = drawCard(deck, taal, "Sam", a);
            EXPECT_FALSE(card.empty()) << taal;
            EXPECT_EQ(card, drawCard(deck, kDutch, "Sam", b)) << taal;
        }
    // Same seed, English: another text, so the comparison above tells languages apart.
    Random a(31), b(31);
    EXPECT_NE(drawCard(Deck::drinken, kEnglish, "Sam", a), drawCard(Deck::drinken, kDutch, "Sam", b));
    // New generators, because a and b have already been advanced by their draws.
    Random c(31), e(31);
    EXPECT_NE(drawCard(Deck::drinken, kGerman, "Sam", c), drawCard(Deck::drinken, kDutch, "Sam", e));
}

}  // namespace
}  // namespace tk
