#include "cues/sound_cues.h"

namespace tk {

namespace {

// Short patterns: a phone's motor needs some 30 ms to be felt at all.
constexpr int kThrowBuzz[] = {40};
constexpr int kSipBuzz[] = {70};
constexpr int kLostBuzz[] = {90, 60, 90};
constexpr int kWinBuzz[] = {120, 80, 120, 80, 300};
constexpr int kToggleBuzz[] = {60};
constexpr int kBangBuzz[] = {300};

// By what they belong to: the die and the pawns, coins and glasses, the cards, walk the
// line, where is my beer, the win and the controls, the minigames for the whole table.
constexpr CueRow kCueRows[] = {
    {Cue::press, "press"}, {Cue::rattle, "rattle", true, kThrowBuzz}, {Cue::land, "land"}, {Cue::hop, "hop"},
    {Cue::coin, "coin"}, {Cue::coinsLost, "coins_lost"}, {Cue::sip, "sip", true, kSipBuzz}, {Cue::refill, "refill"},
    {Cue::cardDoIt, "card_doit"}, {Cue::cardQuestion, "card_question"}, {Cue::cardDrink, "card_drink"},
    {Cue::cardMinigame, "card_minigame"}, {Cue::completed, "completed"}, {Cue::failed, "failed", true, kLostBuzz},
    {Cue::go, "go"}, {Cue::lineStart, "line_start"}, {Cue::lineRed, "line_red"}, {Cue::lineBlue, "line_blue"},
    {Cue::lineSlip, "line_slip"}, {Cue::lineFinish, "line_finish"},
    {Cue::beerFound, "beer_found"}, {Cue::beerEmpty, "beer_empty"},
    {Cue::fanfare, "fanfare", true, kWinBuzz}, {Cue::promptOk, "prompt_ok"}, {Cue::soundOn, "sound_on"},
    {Cue::vibrationOn, "vibration_on", false, kToggleBuzz},
    {Cue::pour, "pour"}, {Cue::fizz, "fizz"}, {Cue::fuse, "fuse"}, {Cue::bang, "bang", true, kBangBuzz},
    {Cue::green, "green"},
};
static_assert(std::size(kCueRows) == kCueCount, "every cue has its row in kCueRows, and no more");
static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(kCueRows); ++i)
            if (kCueRows[i].cue != static_cast<Cue>(i) || kCueRows[i].name.empty()) return false;
        return true;
    }(),
    "the rows of kCueRows stand in the order of Cue, each with a name");

const CueRow* rowOf(Cue cue) {
    const auto i = static_cast<std::size_t>(cue);
    return i < std::size(kCueRows) ? &kCueRows[i] : nullptr;
}

}  // namespace

std::string_view cueName(Cue cue) {
    const CueRow* row = rowOf(cue);
    return row ? row->name : std::string_view{"?"};
}

bool cueSounds(Cue cue) {
    const CueRow* row = rowOf(cue);
    return row && row->sounds;
}

std::span<const int> vibrationPattern(Cue cue) {
    const CueRow* row = rowOf(cue);
    return row ? row->buzz : std::span<const int>{};
}

}  // namespace tk
