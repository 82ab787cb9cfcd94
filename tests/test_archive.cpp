// The field visitor with the JSON archive: everything written reads back, and a
// document with a missing or mistyped field is refused as a whole.
#include <gtest/gtest.h>

#include <cmath>

#include "board/die.h"
#include "engine/json_archive.h"
#include "state/shared_state.h"

namespace tk {
namespace {

SharedState sample() {
    SharedState s;
    s.aantalspelers = 3;
    s.player[2] = "Zoë #1 \xF0\x9F\x8D\xBA";
    s.kl[4] = Color{0, 210, 255};
    s.coins[6] = -2;
    s.glas[1] = 0;
    s.bordsp = NAN;  // a hand-edited settings file can bring this in
    s.text(TextKey::gewn) = "Je bent de TAPKEIZER!";
    return s;
}

TEST(JsonArchive, SharedStateReadsBackWhatWasWritten) {
    SharedState s = sample();
    nlohmann::json j;
    JsonWriter w(j);
    s.fields(w);
    const std::string text = dumpJson(j);
    SharedState back;
    const nlohmann::json parsed = nlohmann::json::parse(text);
    JsonReader r(parsed);
    back.fields(r);
    ASSERT_TRUE(r.ok()) << r.firstError();
    EXPECT_EQ(back.player[2], s.player[2]);
    EXPECT_EQ(back.kl[4], s.kl[4]);
    EXPECT_EQ(back.coins[6], -2);
    EXPECT_EQ(back.glas[1], 0);
    EXPECT_TRUE(std::isnan(back.bordsp));
    EXPECT_EQ(back.text(TextKey::gewn), s.text(TextKey::gewn));
    EXPECT_TRUE(j.contains("coins6") && j.contains("titelvraagkaart") && j.contains("kl4"));
}

TEST(JsonArchive, MissingOrMistypedFieldsAreRefused) {
    SharedState s = sample();
    nlohmann::json j;
    JsonWriter w(j);
    s.fields(w);
    for (auto [key, bad] : {std::pair{"coins3", nlohmann::json("many")}, {"player1", nlohmann::json(5)},
                            {"kl1", nlohmann::json("#12345")}, {"beurt", nlohmann::json::object()}}) {
        nlohmann::json broken = j;
        broken[key] = bad;
        SharedState target;
        JsonReader r(broken);
        target.fields(r);
        EXPECT_FALSE(r.ok()) << key;
        EXPECT_NE(r.firstError().find(key), std::string::npos) << r.firstError();
    }
    nlohmann::json missing = j;
    missing.erase("glas5");
    SharedState target;
    JsonReader r(missing);
    target.fields(r);
    EXPECT_FALSE(r.ok());
}

// Collects the names a field list visits, in order.
class NameList final : public Archive {
public:
    std::vector<std::string> names;
    void operator()(std::string_view n, int&) override { names.emplace_back(n); }
    void operator()(std::string_view n, double&) override { names.emplace_back(n); }
    void operator()(std::string_view n, std::string&) override { names.emplace_back(n); }
    void operator()(std::string_view n, Color&) override { names.emplace_back(n); }
};

// The names under which the shared state and the die are dumped and stored: a field
// left out of a list would be lost by every snapshot.
TEST(JsonArchive, FieldListsHoldEveryField) {
    std::vector<std::string> expected = {"aantalspelers"};
    for (const char* family : {"player", "kleur", "kl"})
        for (int seat = 1; seat <= 6; ++seat) expected.push_back(family + std::to_string(seat));
    for (const char* name : {"aantalkleurmax", "bordsp", "beurt", "vraag"}) expected.emplace_back(name);
    for (const char* family : {"coins", "glas"})
        for (int seat = 1; seat <= 6; ++seat) expected.push_back(family + std::to_string(seat));
    for (const char* name : {"gewonnen", "minigame", "minigamespeler", "volmin", "vermin", "scr", "lijn",
                             "bierglasminigame", "winminigame2"})
        expected.emplace_back(name);
    for (int seat = 1; seat <= 6; ++seat) expected.push_back("uitslag" + std::to_string(seat));
    for (const char* name : {"beurten", "waterrondes", "taal", "geluid", "vibr", "pauze", "debug"}) expected.emplace_back(name);
    for (auto key : kTextKeyNames) expected.emplace_back(key);
    SharedState s;
    NameList state;
    s.fields(state);
    EXPECT_EQ(state.names, expected);

    Die die;
    NameList own;
    die.fields(own);
    EXPECT_EQ(own.names, (std::vector<std::string>{"vast", "Roll", "cycling", "guard"}));
}

TEST(JsonArchive, WholeNumbersOutsideTheirRangeAreRefused) {
    for (const nlohmann::json& bad : {nlohmann::json(4294967296LL), nlohmann::json(-2147483649LL), nlohmann::json(1.5),
                                     nlohmann::json(9223372036854775807LL), nlohmann::json(18446744073709551615ULL), nlohmann::json(true)}) {
        nlohmann::json doc = {{"vast", bad}, {"Roll", 3}, {"cycling", 0}, {"guard", 0}};
        Die die;
        JsonReader r(doc);
        die.fields(r);
        EXPECT_FALSE(r.ok()) << bad.dump();
        EXPECT_EQ(die.vast, 0) << bad.dump() << " left the field alone";
    }
    nlohmann::json edge = {{"vast", 2147483647}, {"Roll", -2147483648LL}, {"cycling", 0}, {"guard", 0}};
    Die die;
    JsonReader r(edge);
    die.fields(r);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(die.Roll, -2147483648LL);
}

TEST(JsonArchive, TextCutInsideACharacterStillDumps) {
    nlohmann::json j;
    j["name"] = std::string("caf\xC3", 4);  // the second byte of "é" is missing
    EXPECT_NO_THROW({ const std::string s = dumpJson(j); EXPECT_FALSE(s.empty()); });
}

// The nesting is counted in one pass before parsing: brackets inside texts, escaped
// quotes included, do not count; more levels than allowed anywhere refuse the text.
TEST(JsonArchive, NestingIsCountedOutsideTexts) {
    const std::string deep3 = R"({"a":[{"b":1}]})";
    struct Case {
        std::string text;
        int limit;
        bool within;
    };
    const Case cases[] = {
        {deep3, 3, true},
        {deep3, 2, false},
        {R"({"name":"[[[[{{{{ \"[[[["})", 1, true},
        {R"({"name":"\\"}[[)", 1, false},  // the escaped backslash ends the text
        {std::string(17, '[') + std::string(17, ']'), 16, false},
        {std::string(16, '[') + std::string(16, ']'), 16, true},
        {"]]]]]]{}", 1, true},  // closing more than was opened never counts below zero
        {"", 0, true},
    };
    for (const auto& c : cases) EXPECT_EQ(nestingWithin(c.text, c.limit), c.within) << c.text << " within " << c.limit;
}

}  // namespace
}  // namespace tk
