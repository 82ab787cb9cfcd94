/*
 * Turns the stored doubles into checked seats, counts and gains, and lists the fields that an
 * archive reads or writes. A value out of range becomes 0 seats or seat 0, which callers take as
 * none.
 */
#include "state/shared_state.h"

#include <algorithm>

#include "engine/numbers.h"

namespace tk {

int asSeat(double v) {
    int s = 0;
    return wholeIn(v, 1, kSeats, s) ? s : 0;
}

int SharedState::seatsInPlay() const {
    int code = 0;
    return wholeIn(aantalspelers, 1, 5, code) ? code + 1 : 0;
}

int SharedState::turnSeat() const { return asSeat(beurt); }

float SharedState::volumeGain() const {
    // The negated test also catches NaN, which plays at full gain, while a negative volume is
    // silent; 40 gives 0.4 and 150 is capped at 1.
    if (!(volume >= 0)) return volume < 0 ? 0.0f : 1.0f;
    return static_cast<float>(std::min(volume, 100.0) / 100.0);
}

int SharedState::seatBefore() const {
    const int n = seatsInPlay();
    const int b = turnSeat();
    if (n == 0 || b == 0 || b > n) return 0;
    // With four seats, turn 1 wraps round to seat 4 and turn 3 gives 2.
    return b == 1 ? n : b - 1;
}

// Saving and loading share this list, so the keys match both ways; a key added here needs a
// migration step in snapshot.cpp for older games.
void SharedState::fields(Archive& a) {
    a("aantalspelers", aantalspelers);
    for (int s = 1; s <= kSeats; ++s) a(seatKey("player", s), player[s]);
    for (int s = 1; s <= kSeats; ++s) a(seatKey("kleur", s), kleur[s]);
    for (int s = 1; s <= kSeats; ++s) a(seatKey("kl", s), kl[s]);
    a("aantalkleurmax", aantalkleurmax);
    a("bordsp", bordsp);
    a("beurt", beurt);
    a("vraag", vraag);
    for (int s = 1; s <= kSeats; ++s) a(seatKey("coins", s), coins[s]);
    for (int s = 1; s <= kSeats; ++s) a(seatKey("glas", s), glas[s]);
    a("gewonnen", gewonnen);
    a("minigame", minigame);
    a("minigamespeler", minigamespeler);
    a("volmin", volmin);
    a("vermin", vermin);
    a("scr", scr);
    a("lijn", lijn);
    a("bierglasminigame", bierglasminigame);
    a("winminigame2", winminigame2);
    for (int s = 1; s <= kSeats; ++s) a(seatKey("uitslag", s), uitslag[s]);
    a("beurten", beurten);
    a("waterrondes", waterrondes);
    a("taal", taal);
    a("geluid", geluid);
    a("vibr", vibr);
    a("pauze", pauze);
    a("debug", debug);
    for (std::size_t k = 0; k < kTextKeyCount; ++k) a(kTextKeyNames[k], texts[k]);
}

}  // namespace tk
