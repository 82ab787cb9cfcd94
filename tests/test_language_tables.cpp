/*
 * Checks the Dutch, English and German text tables, then the lookup that turns a floating-point
 * language number into one of them. Tests that hold for every language loop over kLanguages, while
 * exact wordings are compared table by table through text(). Failure messages carry the language
 * or key name, so a broken entry can be found from the test output alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/language_tables.h"
#include "text_counting.h"

namespace tk {
namespace {

// The key's numeric value is its index in the table. The same value indexes kTextKeyNames in the
// failure messages, so a key, its text and its name have to share one order.
std::string_view text(const TextTable& table, TextKey key) {
    return table[static_cast<std::size_t>(key)];
}

using test::count;

struct Language {
    const char* name;
    const TextTable& table;
};

const Language kLanguages[] = {{"Dutch", dutchTable()}, {"English", englishTable()}, {"German", germanTable()}};

TEST(LanguageTables, EveryKeyHasText) {
    // EXPECT lets the loops run on after a failure, so one run lists every empty entry in all
    // three tables.
    for (const auto& lang : kLanguages)
        for (std::size_t k = 0; k < kTextKeyCount; ++k)
            EXPECT_FALSE(lang.table[k].empty()) << lang.name << " " << kTextKeyNames[k];
}

TEST(LanguageTables, SpotChecks) {
    struct Case {
        TextKey key;
        std::string_view dutch, english;
    };
    const Case cases[] = {
        {TextKey::newgame, "NIEUW SPEL", "NEW GAME"},
        {TextKey::terug, "Terug", "BACK"},
        {TextKey::in_terug, "TERUG", "BACK"},
        {TextKey::kiestaal, "Kies uw taal:", "Choice language:"},
        {TextKey::verknald, "VERKNALD", "FUCKED UP"},
        {TextKey::teruggame, "Bordspel", "Bord game"},
        {TextKey::startminigame2, "KIEZEN MAAR!", "CHOOSE ONE!"},
        {TextKey::vrlminigame1, "Je hebt verloren... Jammer daar gaan 3 muntjes!",
         "You have lost... It is a shame. You have lost 3 coins!"},
        {TextKey::gewnminigame2,
         "Je hebt het juiste biertje gekozen! Hiervoor mag je een slok bier pakken!",
         "You've choose the right beer! You get a sip out of your beer as reward!"},
    };
    for (const auto& c : cases) {
        const auto name = kTextKeyNames[static_cast<std::size_t>(c.key)];
        EXPECT_EQ(text(dutchTable(), c.key), c.dutch) << name;
        EXPECT_EQ(text(englishTable(), c.key), c.english) << name;
    }
    // German is checked apart because Case holds only Dutch and English wordings.
    EXPECT_EQ(text(germanTable(), TextKey::terug), "Zurück") << "capitalised only at its first letter, as in Dutch";
    EXPECT_EQ(text(germanTable(), TextKey::in_terug), "ZURÜCK");
}

TEST(LanguageTables, SharedAndRepeatedTexts) {
    // The same word in Dutch and English; German has its own.
    for (const auto key : {TextKey::in_menu, TextKey::minigamego})
        EXPECT_EQ(text(dutchTable(), key), text(englishTable(), key))
            << kTextKeyNames[static_cast<std::size_t>(key)];
    for (const auto& lang : kLanguages) {
        EXPECT_EQ(text(lang.table, TextKey::vrlminigame1), text(lang.table, TextKey::vrlminigame2))
            << lang.name;
        // This word has to appear untranslated in all three languages; the text around it is free
        // to differ.
        EXPECT_NE(text(lang.table, TextKey::gewn).find("TAPKEIZER"), std::string_view::npos)
            << lang.name;
    }
}

TEST(LanguageTables, OnlyTheWalkTheLineExplanationBreaksLines) {
    for (const auto& lang : kLanguages) {
        const auto walk = text(lang.table, TextKey::uitlegminigame1);
        // Three paragraphs: "...#\r\n...\r\n...".
        EXPECT_EQ(count(walk, "#\r\n"), 1u) << lang.name;
        // The counts work together: one "#" in all means the one found before a line break is the
        // only one, and two each of "\r\n", "\r" and "\n" mean no half break stands alone.
        // "a#\r\nb\r\nc" gives 1, 1, 2, 2, 2.
        EXPECT_EQ(count(walk, "#"), 1u) << lang.name;
        EXPECT_EQ(count(walk, "\r\n"), 2u) << lang.name;
        EXPECT_EQ(count(walk, "\r"), 2u) << lang.name;
        EXPECT_EQ(count(walk, "\n"), 2u) << lang.name;
        EXPECT_LT(walk.find("#\r\n"), walk.rfind("\r\n")) << lang.name;
        // A break at the very end would leave the third paragraph empty.
        EXPECT_NE(walk.back(), '\n') << lang.name;

        for (std::size_t k = 0; k < kTextKeyCount; ++k) {
            if (k == static_cast<std::size_t>(TextKey::uitlegminigame1)) continue;
            // find_first_of matches any one of the three characters, so even a lone "\r" fails
            // here.
            EXPECT_EQ(lang.table[k].find_first_of("#\r\n"), std::string_view::npos)
                << lang.name << " " << kTextKeyNames[k];
        }
    }
}

TEST(LanguageTables, TableForLanguage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double taal;
        // Compared by address: the lookup must return the very object the accessor returns, and an
        // equal copy would fail. Null means no such language.
        const TextTable* expected;
    };
    // Near misses fix the tolerance: 5e-6 away from a whole number still selects its table, 1e-4
    // away does not. NaN needs its own row because each ordered comparison with it is false, so a
    // check written as "reject if too far" would let it through.
    const Case cases[] = {
        {1.0, &dutchTable()},       {1.0 + 5e-6, &dutchTable()}, {1.0 - 5e-6, &dutchTable()},
        {2.0, &englishTable()},     {2.0 + 5e-6, &englishTable()}, {3.0, &germanTable()},
        {3.0 - 5e-6, &germanTable()}, {3.0 + 1e-4, nullptr},
        {1.0 + 1e-4, nullptr},      {1.5, nullptr},              {0.0, nullptr},
        {-1.0, nullptr},            {4.0, nullptr},              {nan, nullptr},
        {inf, nullptr},             {-inf, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(tableForLanguage(c.taal), c.expected) << c.taal;
}

}  // namespace
}  // namespace tk
