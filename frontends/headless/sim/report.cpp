/*
 * Boils the outcome of a batch of simulated games down to one Report and presents it as text, JSON
 * and SVG charts. summarize does the adding up over the games; textReport, jsonReport and
 * writePlots only read its Report, so a new figure is collected there first and then shown in each
 * of them. Sips and refills are averaged over every game, while lengths and win shares count
 * finished games only. Most text goes through format, and each chart is drawn with a Chart, whose
 * begin must come first because it sets the scale and restarts the SVG text.
 */
#include "sim/report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "state/player_stats.h"

namespace tk::sim {

namespace {

// "do-it" -> "doIt": the words of a name run together, each after the first capitalised.
std::string camelCase(std::string_view name) {
    std::string out;
    bool capital = false;
    for (char c : name) {
        if (c == '-' || c == ' ') {
            // A separator at the very start capitalises nothing, so "-do" gives "do"; several in a
            // row count as one.
            capital = !out.empty();
            continue;
        }
        out += capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        capital = false;
    }
    return out;
}

// A printf that returns a string of the length it needs. The arguments pass through C varargs, so
// a std::string has to be handed over as c_str() and each integer must match its conversion, which
// is why the callers cast to long long.
std::string format(const char* fmt, ...) {
    va_list args, again;
    va_start(args, fmt);
    // The measuring call uses up args, so the writing call needs a copy of its own.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    // The size passed includes the closing zero, which lands on the string's own terminator. A
    // formatting error gives a negative n and so an empty text.
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
    va_end(again);
    return out;
}

// Takes the values by copy because it sorts them. An empty list returns the Spread as it was
// default built.
Spread spreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / static_cast<double>(v.size());
    // Picks the nearest value and does not interpolate. With 10 values the median is index 5,
    // since 4.5 rounds up, p10 is index 1 (0.9) and p90 is index 8 (8.1).
    auto at = [&](double q) { return v[static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1)))]; };
    s.median = at(0.5);
    s.p10 = at(0.1);
    s.p90 = at(0.9);
    s.max = v.back();
    return s;
}

// A number outside 1 to languageCount() means that each game has its own language; three languages
// then read "each game draws A, B or C".
std::string languageText(int language) {
    if (language >= 1 && language <= languageCount()) return languageName(language);
    std::string out = "each game draws ";
    for (int l = 1; l <= languageCount(); ++l)
        out += (l == 1 ? "" : l == languageCount() ? " or " : ", ") + languageName(l);
    return out;
}

}  // namespace

// The 95% Wilson score interval for k successes in n tries. It stays useful at the ends, where the
// plain normal interval shrinks to nothing: 0 wins in 10 games still give an upper bound of about
// 0.28. Without tries both bounds are 0.
void wilson(int k, int n, double& low, double& high) {
    low = high = 0;
    if (n <= 0) return;
    const double z = 1.959963984540054, p = static_cast<double>(k) / n, nn = n;
    // For k = 50 and n = 100 the centre is 0.5 and half is about 0.096, so the interval runs from
    // 0.404 to 0.596.
    const double centre = (p + z * z / (2 * nn)) / (1 + z * z / nn);
    const double half = z / (1 + z * z / nn) * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn));
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

// Goes over the games twice, first for the counts and then for the achievements, and turns the
// sums into means afterwards. Until then the seats' sips and refills hold totals, so nothing may
// read them as averages earlier.
Report summarize(const SimOptions& options, const SimOutcome& outcome) {
    Report r;
    r.options = options;
    r.games = outcome.games;
    std::vector<double> throws, frames, minutes;
    // Indexed by language from 0 and then by position in kCardKinds, one lower than the language
    // numbers that languageName takes.
    r.cards.assign(static_cast<std::size_t>(languageCount()), std::vector<std::int64_t>(std::size(kCardKinds), 0));
    r.houseCards.assign(std::size(kCardKinds), 0);
    for (const auto& g : outcome.games) {
        // Bounded by both sides, so a game whose card table is shorter or empty adds what it has.
        for (std::size_t l = 0; l < r.cards.size() && l < g.cards.size(); ++l)
            for (std::size_t k = 0; k < g.cards[l].size() && k < r.cards[l].size(); ++k) r.cards[l][k] += g.cards[l][k];
        for (std::size_t k = 0; k < g.houseCards.size() && k < r.houseCards.size(); ++k) r.houseCards[k] += g.houseCards[k];
        for (std::size_t p = 0; p < r.packCards.size(); ++p) r.packCards[p] += g.packCards[p];
        for (std::size_t m = 0; m < kMinigames; ++m) {
            r.minigames[m].visits += g.minigames[m].visits;
            r.minigames[m].won += g.minigames[m].won;
            r.minigames[m].lost += g.minigames[m].lost;
            r.minigames[m].both += g.minigames[m].both;
            r.minigames[m].sips += g.minigames[m].sips;
            r.minigames[m].coinsLost += g.minigames[m].coinsLost;
            for (std::size_t p = 0; p < kSeats; ++p) {
                r.minigames[m].winsByPosition[p] += g.minigames[m].winsByPosition[p];
                r.minigames[m].playedByPosition[p] += g.minigames[m].playedByPosition[p];
            }
        }
        for (int seat = 1; seat <= options.players; ++seat) {
            r.seats[seat].sips += g.sips[seat];
            r.seats[seat].refills += g.refills[seat];
            r.refills += g.refills[seat];
        }
        // An unfinished game has already added its cards, minigames, sips and refills above; from
        // here on it is left out, so that a game cut short does not pull the lengths down.
        if (g.winner <= 0) {
            ++r.unfinished;
            continue;
        }
        ++r.finished;
        ++r.seats[static_cast<std::size_t>(g.winner)].wins;
        throws.push_back(g.throws);
        frames.push_back(static_cast<double>(g.frames));
        minutes.push_back(g.seconds / 60);
        r.throwsPerGame.push_back(g.throws);
        // A winner of 0 marks longest as still unset. The length that counts is throws, not
        // frames, and of two equal games the earlier one stays.
        if (r.longest.winner == 0 || g.throws > r.longest.throws) r.longest = g;
    }
    // The achievements, as the game books them at a win.
    StatsBook run;
    // Each finished game is booked twice: into a fresh book, which tells what the game meets on
    // its own, and into run, which carries on from game to game and tells how long the same
    // players need to earn something.
    for (const auto& g : outcome.games) {
        if (g.winner <= 0) continue;
        FinishedGame game;
        for (int seat = 1; seat <= options.players; ++seat) game.names.push_back("seat " + std::to_string(seat));
        game.winner = g.winner;
        game.tally = g.booked;
        // The seed serves as the game's name in the books, so games of one run are told apart.
        game.tally.game = std::to_string(g.seed);
        StatsBook fresh;
        // Several seats can meet the same achievement in one game. met lets badgeGames count that
        // game once, while badgeSeats counts each booking: three seats meeting it add 1 and 3.
        std::array<bool, kAchievementCount> met{};
        for (const auto& b : bookGame(fresh, game)) {
            met[static_cast<std::size_t>(b.achievement)] = true;
            ++r.badgeSeats[static_cast<std::size_t>(b.achievement)];
        }
        for (int a = 0; a < kAchievementCount; ++a) r.badgeGames[static_cast<std::size_t>(a)] += met[static_cast<std::size_t>(a)];
        for (const auto& b : bookGame(run, game)) {
            ++r.badgeEarned[static_cast<std::size_t>(b.achievement)];
            // Adds up the book's clock at each earning; the division after the loop makes it a
            // mean.
            r.gamesToEarn[static_cast<std::size_t>(b.achievement)] += static_cast<double>(run.clock);
        }
    }
    // An achievement that was not earned keeps 0 and is not divided by 0.
    for (int a = 0; a < kAchievementCount; ++a)
        if (const int k = r.badgeEarned[static_cast<std::size_t>(a)]) r.gamesToEarn[static_cast<std::size_t>(a)] /= k;
    r.throws = spreadOf(throws);
    r.frames = spreadOf(frames);
    r.minutes = spreadOf(minutes);
    // At least 1, so an empty outcome divides safely into zeros.
    const double n = std::max<std::size_t>(1, outcome.games.size());
    for (int seat = 1; seat <= options.players; ++seat) {
        auto& s = r.seats[seat];
        s.sips /= n;
        s.refills /= n;
        // The share is of finished games, unlike the two means above, and stays at its default
        // when none finished; wilson handles that case itself.
        if (r.finished > 0) s.share = static_cast<double>(s.wins) / r.finished;
        wilson(s.wins, r.finished, s.low, s.high);
    }
    // The mean coins while at least a tenth of the games are still going.
    const auto& c = outcome.coins;
    for (std::size_t t = 0; t < c.games.size(); ++t) {
        // Later throws are reached by ever fewer games, whose mean says little about the rest.
        // With 1000 games the curve ends at the first throw that fewer than 100 reached. The test
        // for 0 covers an empty outcome, where 0 < 0 would let a division by zero through.
        // Stopping here keeps the points in one run from throw 0.
        if (c.games[t] * 10 < static_cast<std::int64_t>(outcome.games.size()) || c.games[t] == 0) break;
        Report::CoinPoint p;
        p.throwIndex = static_cast<int>(t);
        p.games = c.games[t];
        for (int seat = 1; seat <= options.players; ++seat)
            p.mean[static_cast<std::size_t>(seat)] = static_cast<double>(c.sums[t][seat]) / static_cast<double>(c.games[t]);
        r.coins.push_back(p);
    }
    return r;
}

// Prints the Report as aligned tables. The column widths in the headings and in the row formats
// belong together, so a change to one needs the same change in the other.
std::string textReport(const Report& r) {
    const auto& o = r.options;
    const int P = o.players;
    std::string out;
    // The last seed is the first plus games - 1: 50 games from seed 100 read "seeds 100 to 149".
    out += format("Tapkeizer: %d games of %d players, seeds %llu to %llu\n", o.games, P,
                  static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.seed + static_cast<std::uint64_t>(std::max(0, o.games - 1))));
    out += format("Cards completed with chance %.2f; language: %s\n", o.success, languageText(o.language).c_str());
    if (r.unfinished > 0)
        out += format("%d games did not end within %lld frames\n", r.unfinished, static_cast<long long>(o.maxFrames));

    out += "\nGame length                mean   median      p10      p90      max\n";
    // One row of five figures. fmt is applied to each of them in turn, so it must hold exactly one
    // conversion for a double and bring its own leading space.
    auto spreadLine = [&](const char* name, const Spread& s, const char* fmt) {
        out += format("  %-20s", name);
        for (double v : {s.mean, s.median, s.p10, s.p90, s.max}) out += format(fmt, v);
        out += "\n";
    };
    spreadLine("throws", r.throws, " %8.1f");
    spreadLine("frames", r.frames, " %8.0f");
    spreadLine("minutes (modelled)", r.minutes, " %8.1f");
    if (r.longest.winner > 0)
        out += format("Longest game: seed %llu, %d throws, %lld frames, %.1f minutes, won by seat %d\n",
                      static_cast<unsigned long long>(r.longest.seed), r.longest.throws,
                      static_cast<long long>(r.longest.frames), r.longest.seconds / 60, r.longest.winner);

    out += "\nSeat      wins   share   95% interval     sips/game  refills/game\n";
    for (int seat = 1; seat <= P; ++seat) {
        const auto& s = r.seats[static_cast<std::size_t>(seat)];
        out += format("  %d   %7d  %5.1f%%  %5.1f%% - %5.1f%%  %9.2f  %12.2f\n", seat, s.wins, 100 * s.share, 100 * s.low,
                      100 * s.high, s.sips, s.refills);
    }
    out += format("  (an even game gives every seat %.1f%%)\n", 100.0 / P);

    // With house cards, two more columns: the draws of the group's own cards and of the
    // built-in texts (a minigame card is neither).
    const bool house = !o.houseCards.empty();
    out += house ? "\nCards drawn           Dutch  English   German    total  per game    house  built-in\n"
                 : "\nCards drawn           Dutch  English   German    total  per game\n";
    const double n = std::max(1, o.games);
    // The three language columns are fixed, so r.cards must have at least three rows here, and a
    // further language would need a column in the heading, the total and the row.
    for (std::size_t k = 0; k < r.cards[0].size(); ++k) {
        const auto total = r.cards[0][k] + r.cards[1][k] + r.cards[2][k];
        out += format("  %-16s %8lld %8lld %8lld %8lld %9.2f", kCardKinds[k].tallyName, static_cast<long long>(r.cards[0][k]),
                      static_cast<long long>(r.cards[1][k]), static_cast<long long>(r.cards[2][k]),
                      static_cast<long long>(total), static_cast<double>(total) / n);
        // Only kinds with outcome buttons are split; the other rows end after the per game column.
        // The built-in number is what remains of the total after the house draws.
        if (house && kCardKinds[k].buttons == CardButtons::outcome)
            out += format(" %8lld %9lld", static_cast<long long>(r.houseCards[k]),
                          static_cast<long long>(total - r.houseCards[k]));
        out += "\n";
    }

    // The built-in word cards by the pack they came from, and the house cards beside them.
    std::int64_t houseTotal = 0;
    for (auto h : r.houseCards) houseTotal += h;
    out += format("\nCards by pack (%s)\n", packChoiceName(o.packs).c_str());
    for (std::size_t p = 0; p < r.packCards.size(); ++p)
        out += format("  %-16s %8lld %9.2f\n", std::string(kCardPackNames[p]).c_str(), static_cast<long long>(r.packCards[p]),
                      static_cast<double>(r.packCards[p]) / n);
    if (!o.houseCards.empty())
        out += format("  %-16s %8lld %9.2f\n", "house", static_cast<long long>(houseTotal), static_cast<double>(houseTotal) / n);

    out += "\nMinigames            visits      won     lost     both  won share\n";
    for (std::size_t m = 0; m < kMinigames; ++m) {
        const auto& g = r.minigames[m];
        if (forTheTable(m)) continue;
        // A visit counted under both has a winner too, so it joins the won ones: 5 won and 1 both
        // in 10 visits give 60%.
        const double share = g.visits ? static_cast<double>(g.won + g.both) / g.visits : 0;
        out += format("  %-16s %8d %8d %8d %8d  %8.1f%%\n", kMinigameNames[m], g.visits, g.won, g.lost, g.both, 100 * share);
    }
    out += "For the whole table  visits     sips  -3 coins  sips by place in the order (thrower first)\n";
    for (std::size_t m = 0; m < kMinigames; ++m) {
        const auto& g = r.minigames[m];
        if (!forTheTable(m)) continue;
        out += format("  %-16s %8d %8d %9d ", kMinigameNames[m], g.visits, g.sips, g.coinsLost);
        // Place 0 is the thrower. Each percentage is taken over the visits in which that place was
        // played, not over all visits, and a place that was not played shows 0.
        for (std::size_t p = 0; p < static_cast<std::size_t>(r.options.players) && p < kSeats; ++p)
            out += format(" %5.1f%%", g.playedByPosition[p] ? 100.0 * g.winsByPosition[p] / g.playedByPosition[p] : 0.0);
        out += "\n";
    }
    out += format("Refills (a glass filled again after the coins ran out): %d, %.2f a game\n", r.refills, r.refills / n);

    // A rule met in almost every game, or almost never, wants tuning (state/achievements.h).
    out += "\nAchievements     games met  of games  of seat-games   earned by the same players, after games (mean)\n";
    for (int a = 0; a < kAchievementCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        const double share = r.finished ? static_cast<double>(r.badgeGames[i]) / r.finished : 0;
        // Measured against every seat of every finished game: 30 bookings in 50 games of 4 players
        // are 30 of 200, or 15%.
        const double seatShare = r.finished ? static_cast<double>(r.badgeSeats[i]) / (r.finished * P) : 0;
        out += format("  %-16s %8d  %7.1f%%  %12.1f%%   %6d of %d, %8.1f\n", std::string(kAchievements[i].id).c_str(),
                      r.badgeGames[i], 100 * share, 100 * seatShare, r.badgeEarned[i], P, r.gamesToEarn[i]);
    }

    out += "\nCoins after throw   games";
    for (int seat = 1; seat <= P; ++seat) out += format("  seat %d", seat);
    out += "\n";
    for (const auto& p : r.coins) {
        // The Report keeps a point for each throw; the table shows throws 0, 10, 20 and so on,
        // while the JSON and the chart use them all.
        if (p.throwIndex % 10 != 0) continue;
        out += format("  %5d          %8lld", p.throwIndex, static_cast<long long>(p.games));
        for (int seat = 1; seat <= P; ++seat) out += format("  %6.2f", p.mean[static_cast<std::size_t>(seat)]);
        out += "\n";
    }

    // Five to a line.
    std::vector<std::string> costs{format("throw %g", o.time.perThrow), format("sip %g", o.time.perSip)};
    for (const auto& kind : kCardKinds) costs.push_back(format("%s card %g", kind.tallyName, kind.modelledSeconds));
    costs.push_back(format("walk the line %g", o.time.perWalkTheLine));
    costs.push_back(format("where is my beer %g", o.time.perWhereIsMyBeer));
    out += "\nTime model (seconds): ";
    // Adds the separator after each entry: a line break after the fifth, tenth and so on, a comma
    // and space otherwise, and a plain line end after the last, even where that is also a fifth.
    for (std::size_t i = 0; i < costs.size(); ++i)
        out += costs[i] + (i + 1 == costs.size() ? "\n" : i % 5 == 4 ? ",\n" : ", ");
    return out;
}

// Gives the figures of the text report as numbers for other programs, together with a short record
// of each game. Shares are fractions from 0 to 1, apart from winSharesByPosition, which is in
// percent. The json type sorts the keys of its objects, so the order of the assignments does not
// show in the result.
std::string jsonReport(const Report& r) {
    using nlohmann::json;
    const auto& o = r.options;
    auto spread = [](const Spread& s) {
        return json{{"mean", s.mean}, {"median", s.median}, {"p10", s.p10}, {"p90", s.p90}, {"max", s.max}};
    };
    json j;
    j["games"] = o.games;
    j["players"] = o.players;
    j["seed"] = o.seed;
    j["success"] = o.success;
    j["language"] = o.language;
    j["finished"] = r.finished;
    j["unfinished"] = r.unfinished;
    j["length"] = {{"throws", spread(r.throws)}, {"frames", spread(r.frames)}, {"minutes", spread(r.minutes)}};
    // Without a finished game the key is absent, so a reader has to test for it.
    if (r.longest.winner > 0)
        j["longest"] = {{"seed", r.longest.seed}, {"throws", r.longest.throws}, {"frames", r.longest.frames},
                        {"minutes", r.longest.seconds / 60}, {"winner", r.longest.winner}};
    json seats = json::array();
    for (int seat = 1; seat <= o.players; ++seat) {
        const auto& s = r.seats[static_cast<std::size_t>(seat)];
        seats.push_back({{"seat", seat}, {"wins", s.wins}, {"share", s.share}, {"low", s.low}, {"high", s.high},
                         {"sipsPerGame", s.sips}, {"refillsPerGame", s.refills}});
    }
    j["seats"] = seats;
    json cards;
    // languageName counts from 1 while the rows count from 0, hence the + 1.
    for (std::size_t l = 0; l < r.cards.size(); ++l)
        for (std::size_t k = 0; k < r.cards[l].size(); ++k)
            cards[languageName(static_cast<int>(l) + 1)][kCardKinds[k].tallyName] = r.cards[l][k];
    j["cards"] = cards;
    json packs;
    for (std::size_t p = 0; p < r.packCards.size(); ++p) packs[std::string(kCardPackNames[p])] = r.packCards[p];
    j["packs"] = {{"inPlay", packChoiceName(o.packs)}, {"cards", packs}};
    if (!o.houseCards.empty()) {
        json house;
        for (std::size_t k = 0; k < r.cards[0].size(); ++k)
            if (kCardKinds[k].buttons == CardButtons::outcome) {
                const auto total = r.cards[0][k] + r.cards[1][k];
                house[kCardKinds[k].tallyName] = {{"house", r.houseCards[k]}, {"builtin", total - r.houseCards[k]}};
            }
        j["houseCards"] = house;
    }
    json minigames;
    for (std::size_t m = 0; m < kMinigames; ++m) {
        const auto& g = r.minigames[m];
        // Entries come in two shapes under the same parent: won, lost and both for a minigame of
        // one player, sips and coins by place for one of the whole table. A reader has to tell
        // them apart by their keys.
        if (!forTheTable(m)) {
            minigames[kMinigameNames[m]] = {{"visits", g.visits}, {"won", g.won}, {"lost", g.lost}, {"both", g.both}};
            continue;
        }
        // By place in the order of play, the thrower first: the sips taken there, and
        // as a share (in percent) of the visits played from there.
        json wins = json::array(), shares = json::array();
        for (std::size_t p = 0; p < static_cast<std::size_t>(r.options.players) && p < kSeats; ++p) {
            wins.push_back(g.winsByPosition[p]);
            shares.push_back(g.playedByPosition[p] ? 100.0 * g.winsByPosition[p] / g.playedByPosition[p] : 0.0);
        }
        minigames[kMinigameNames[m]] = {
            {"visits", g.visits}, {"sips", g.sips}, {"coinsLost", g.coinsLost}, {"winsByPosition", wins},
            {"winSharesByPosition", shares}};
    }
    j["minigames"] = minigames;
    j["refills"] = r.refills;
    json badges;
    for (int a = 0; a < kAchievementCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        badges[std::string(kAchievements[i].id)] = {
            {"metInGames", r.badgeGames[i]},
            {"share", r.finished ? static_cast<double>(r.badgeGames[i]) / r.finished : 0.0},
            {"seatShare", r.finished ? static_cast<double>(r.badgeSeats[i]) / (r.finished * o.players) : 0.0},
            {"earnedOverRun", r.badgeEarned[i]},
            {"gamesToEarn", r.gamesToEarn[i]}};
    }
    j["achievements"] = badges;
    json coins = json::array();
    for (const auto& p : r.coins) {
        json mean = json::array();
        for (int seat = 1; seat <= o.players; ++seat) mean.push_back(p.mean[static_cast<std::size_t>(seat)]);
        coins.push_back({{"throw", p.throwIndex}, {"games", p.games}, {"mean", mean}});
    }
    j["coins"] = coins;
    const auto& t = o.time;
    j["timeModel"] = {{"throw", t.perThrow}, {"sip", t.perSip}, {"walkTheLine", t.perWalkTheLine},
                      {"whereIsMyBeer", t.perWhereIsMyBeer}};
    // A kind with the tally name "do-it" becomes "doItCard", beside the fixed keys set above.
    for (const auto& kind : kCardKinds) j["timeModel"][camelCase(kind.tallyName) + "Card"] = kind.modelledSeconds;
    json games = json::array();
    // Unfinished games are listed too; their winner is 0 or less.
    for (const auto& g : r.games) {
        json sips = json::array();
        for (int seat = 1; seat <= o.players; ++seat) sips.push_back(g.sips[seat]);
        games.push_back({{"seed", g.seed}, {"winner", g.winner}, {"language", g.language}, {"throws", g.throws},
                         {"frames", g.frames}, {"minutes", g.seconds / 60}, {"sips", sips}});
    }
    j["perGame"] = games;
    // Indents by one space a level, which keeps the long lists readable without much extra size.
    return j.dump(1) + "\n";
}

// --- charts ---

namespace {

// The pub palette of the game's art: dark wood, amber beer, cream foam, brass.
constexpr const char* kWood = "#3a2212";
constexpr const char* kDarkWood = "#24140a";
constexpr const char* kAmber = "#f2a531";
constexpr const char* kFoam = "#f8ecd0";
constexpr const char* kBrass = "#c99a3b";
constexpr const char* kOutline = "#120904";
// Indexed by seat number, so entry 0 is only a filler and the charts have colours for seats 1 to
// 6.
constexpr const char* kSeatColours[7] = {"", "#e8432e", "#3f7fe0", "#5cc14a", "#f2c531", "#b25fd8", "#35c7c7"};

// With the margins below, the plot area is 770 by 400.
constexpr double kWidth = 900, kHeight = 560;
constexpr double kLeft = 90, kRight = 40, kTop = 80, kBottom = 80;

// Collects one SVG drawing as text. Later shapes cover earlier ones, so the order of the calls is
// the order of the layers, and end closes the text once everything is drawn.
struct Chart {
    std::string svg;
    double yMax = 1;
    double plotW() const { return kWidth - kLeft - kRight; }
    double plotH() const { return kHeight - kTop - kBottom; }
    // SVG counts y downwards, so the value is turned over: 0 lands at 480, the bottom of the plot,
    // and yMax at 80, its top.
    double yAt(double v) const { return kTop + plotH() * (1 - v / yMax); }

    void text(double x, double y, const std::string& s, int size, const char* anchor = "middle", const char* fill = kFoam) {
        svg += format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"%d\" text-anchor=\"%s\" fill=\"%s\">", x, y, size, anchor, fill);
        // Escapes the two characters that would break the markup inside a text element.
        for (char c : s) {
            if (c == '<') svg += "&lt;";
            else if (c == '&') svg += "&amp;";
            else svg += c;
        }
        svg += "</text>\n";
    }
    void rect(double x, double y, double w, double h, const char* fill, double stroke = 3) {
        // SVG does not allow a negative height, so a bar that comes out below 0 is drawn flat.
        svg += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"4\" fill=\"%s\" stroke=\"%s\" "
                      "stroke-width=\"%.0f\"/>\n", x, y, w, std::max(0.0, h), fill, kOutline, stroke);
    }
    void line(double x1, double y1, double x2, double y2, const char* colour, double width, const char* dash = "") {
        svg += format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"%.1f\" "
                      "stroke-linecap=\"round\"%s/>\n", x1, y1, x2, y2, colour, width,
                      *dash ? format(" stroke-dasharray=\"%s\"", dash).c_str() : "");
    }

    // Frame, title, and a y axis from 0 to a round maximum at or above top.
    void begin(const std::string& title, const std::string& yLabel, double top, bool percent = false) {
        // Looks for the smallest step of 1, 2, 2.5 or 5 times a power of ten that covers top in at
        // most six steps. For top = 37 a step of 5 would need 7.4, so the step is 10 and the axis
        // ends at 40; for 0.275 it is 0.05 and the axis ends at 0.3.
        const double steps[] = {1, 2, 2.5, 5};
        double step = 1;
        for (double mag = 1e-3; mag < 1e9; mag *= 10) {
            bool found = false;
            for (double s : steps)
                if (top / (s * mag) <= 6) {
                    step = s * mag;
                    found = true;
                    break;
                }
            if (found) break;
        }
        // The small subtraction keeps a top that lies on a step from gaining another one through
        // rounding. At least one step remains, so yAt does not divide by 0 when top is 0.
        yMax = std::max(step, std::ceil(top / step - 1e-9) * step);
        svg = format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
                     "font-family=\"League Spartan, Lato, sans-serif\" font-weight=\"bold\">\n", kWidth, kHeight, kWidth, kHeight);
        svg += format("<rect x=\"4\" y=\"4\" width=\"%.0f\" height=\"%.0f\" rx=\"24\" fill=\"%s\" stroke=\"%s\" stroke-width=\"8\"/>\n",
                      kWidth - 8, kHeight - 8, kWood, kBrass);
        svg += format("<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"%s\"/>\n", kLeft, kTop, plotW(), plotH(), kDarkWood);
        text(kWidth / 2, 50, title, 30);
        // v is built by repeated adding and may end a hair above yMax; the tolerance keeps the
        // topmost line.
        for (double v = 0; v <= yMax + 1e-9; v += step) {
            line(kLeft, yAt(v), kLeft + plotW(), yAt(v), kBrass, v == 0 ? 3 : 1, v == 0 ? "" : "4 6");
            text(kLeft - 10, yAt(v) + 6, percent ? format("%.0f%%", 100 * v) : format("%g", v), 16, "end");
        }
        // yLabel goes in as it stands, without the escaping that text does, so it must not hold <
        // or &.
        svg += format("<text x=\"28\" y=\"%.1f\" font-size=\"18\" text-anchor=\"middle\" fill=\"%s\" "
                      "transform=\"rotate(-90 28 %.1f)\">%s</text>\n", kTop + plotH() / 2, kFoam, kTop + plotH() / 2, yLabel.c_str());
    }
    std::string end() { return svg + "</svg>\n"; }
};

bool save(const std::string& path, const std::string& text, std::string& error) {
    // Binary mode keeps the line ends the same on every platform. A stream that did not open stays
    // failed through the write, so the one test below sees that as well.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string lengthChart(const Report& r) {
    Chart c;
    // The long tail goes into the last bar, so the common lengths get room: bars a round
    // number of throws wide, about forty of them up to the 99th percentile.
    std::vector<int> sorted = r.throwsPerGame;
    std::sort(sorted.begin(), sorted.end());
    // Without games 1 stands in, which still gives a valid, empty chart. For 100 games this is
    // index 98 of the sorted lengths.
    const int p99 = sorted.empty() ? 1 : sorted[static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
    int width = 1;
    // Takes the first width that needs at most 40 bars up to p99. For p99 = 130 widths 1 and 2
    // give 130 and 65, so it is 5, with 26.
    for (int w : {1, 2, 5, 10, 20, 25, 50, 100, 200, 500})
        if (p99 / w <= 40) {
            width = w;
            break;
        }
    // In that example there are 28 bars: bar 26 holds 130 to 134 throws and bar 27 everything from
    // 135 up.
    const int bins = p99 / width + 2;  // the last one holds every longer game
    std::vector<int> count(static_cast<std::size_t>(bins), 0);
    for (int t : r.throwsPerGame) ++count[static_cast<std::size_t>(std::min(t / width, bins - 1))];
    // There are at least two bars, so max_element has something to point at even without games.
    const int top = *std::max_element(count.begin(), count.end());
    c.begin(format("Game length: %d games of %d players", r.finished, r.options.players), "games", std::max(1, top));
    const double barW = c.plotW() / bins;
    for (int b = 0; b < bins; ++b) {
        const double h = c.plotH() * count[static_cast<std::size_t>(b)] / c.yMax;
        if (count[static_cast<std::size_t>(b)] > 0)
            c.rect(kLeft + b * barW + 1, kTop + c.plotH() - h, barW - 2, h, b == bins - 1 ? kBrass : kAmber, 2);
    }
    const int labelEvery = std::max(1, bins / 8);
    // Each label stands at the left edge of its bar and names the shortest length in it. With 28
    // bars of width 5 every third is labelled: 0, 15, 30.
    for (int b = 0; b < bins; b += labelEvery) c.text(kLeft + b * barW, kTop + c.plotH() + 26, std::to_string(b * width), 16);
    c.text(kLeft + (bins - 0.5) * barW, kTop + c.plotH() + 26, "more", 14);
    c.text(kLeft + c.plotW() / 2, kHeight - 22, format("throws until a glass is empty (median %.0f)", r.throws.median), 18);
    return c.end();
}

std::string winChart(const Report& r) {
    Chart c;
    const int P = r.options.players;
    // Starts from the even share and takes in each interval's upper end, so both the guide line
    // and the whiskers fit; the factor 1.1 leaves some air above.
    double top = 1.0 / P;
    for (int seat = 1; seat <= P; ++seat) top = std::max(top, r.seats[static_cast<std::size_t>(seat)].high);
    c.begin(format("Wins per seat, %d games (95%% interval)", r.finished), "share of the wins", top * 1.1, true);
    const double slot = c.plotW() / P;
    for (int seat = 1; seat <= P; ++seat) {
        const auto& s = r.seats[static_cast<std::size_t>(seat)];
        const double x = kLeft + (seat - 1) * slot;
        // A bar hangs from the height of its value down to the zero line, since SVG places a
        // rectangle by its upper left corner.
        c.rect(x + slot * 0.2, c.yAt(s.share), slot * 0.6, c.yAt(0) - c.yAt(s.share), kSeatColours[seat]);
        const double mid = x + slot / 2;
        c.line(mid, c.yAt(s.low), mid, c.yAt(s.high), kFoam, 4);
        c.line(mid - 14, c.yAt(s.low), mid + 14, c.yAt(s.low), kFoam, 4);
        c.line(mid - 14, c.yAt(s.high), mid + 14, c.yAt(s.high), kFoam, 4);
        c.text(mid, kTop + c.plotH() + 28, format("seat %d", seat), 18);
    }
    // Drawn after the bars so that it stays visible across them.
    c.line(kLeft, c.yAt(1.0 / P), kLeft + c.plotW(), c.yAt(1.0 / P), kAmber, 3, "12 8");
    c.text(kLeft + c.plotW() - 6, c.yAt(1.0 / P) - 8, "even game", 16, "end", kAmber);
    return c.end();
}

std::string sipsChart(const Report& r) {
    Chart c;
    const int P = r.options.players;
    // The floor keeps the axis usable when nobody took a sip.
    double top = 0.1;
    for (int seat = 1; seat <= P; ++seat) top = std::max(top, r.seats[static_cast<std::size_t>(seat)].sips);
    c.begin("Sips per player and game", "sips a game", top * 1.1);
    const double slot = c.plotW() / P;
    for (int seat = 1; seat <= P; ++seat) {
        const auto& s = r.seats[static_cast<std::size_t>(seat)];
        const double x = kLeft + (seat - 1) * slot;
        // Both bars share one axis and one slot: sips fill 15% to 57% of its width, refills 60% to
        // 85%.
        c.rect(x + slot * 0.15, c.yAt(s.sips), slot * 0.42, c.yAt(0) - c.yAt(s.sips), kAmber);
        c.rect(x + slot * 0.6, c.yAt(s.refills), slot * 0.25, c.yAt(0) - c.yAt(s.refills), kFoam);
        c.text(x + slot / 2, kTop + c.plotH() + 28, format("seat %d", seat), 18);
    }
    c.rect(kLeft + 10, kHeight - 40, 20, 20, kAmber, 2);
    c.text(kLeft + 38, kHeight - 24, "sips", 16, "start");
    c.rect(kLeft + 110, kHeight - 40, 20, 20, kFoam, 2);
    c.text(kLeft + 138, kHeight - 24, "glasses refilled", 16, "start");
    return c.end();
}

std::string coinsChart(const Report& r) {
    Chart c;
    const int P = r.options.players;
    double top = 1;
    for (const auto& p : r.coins)
        for (int seat = 1; seat <= P; ++seat) top = std::max(top, p.mean[static_cast<std::size_t>(seat)]);
    c.begin("Coins over a game (mean per seat)", "coins", top * 1.1);
    // At least 1, because a curve with only throw 0 would otherwise divide by 0 when x is worked
    // out.
    const double last = r.coins.empty() ? 1 : std::max(1, r.coins.back().throwIndex);
    for (int seat = 1; seat <= P; ++seat) {
        std::string points;
        for (const auto& p : r.coins)
            points += format("%.1f,%.1f ", kLeft + c.plotW() * p.throwIndex / last, c.yAt(p.mean[static_cast<std::size_t>(seat)]));
        c.svg += format("<polyline points=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n",
                        points.c_str(), kSeatColours[seat]);
        c.rect(kLeft + 10 + (seat - 1) * 110, kTop + 10, 20, 20, kSeatColours[seat], 2);
        c.text(kLeft + 38 + (seat - 1) * 110, kTop + 26, format("seat %d", seat), 16, "start");
    }
    // Integer division rounds the spacing down to a multiple of ten: 237 throws give 29, then 2,
    // then a label every 20. The lower limit of 1 matters for short curves, where a step of 0
    // would keep the loop below from ending.
    const int every = std::max(1, static_cast<int>(last) / 8 / 10 * 10);
    for (int t = 0; t <= last; t += every) c.text(kLeft + c.plotW() * t / last, kTop + c.plotH() + 26, std::to_string(t), 16);
    c.text(kLeft + c.plotW() / 2, kHeight - 22, "throws (while a tenth of the games still run)", 18);
    return c.end();
}

}  // namespace

// Writes the four charts in order and stops at the first that fails, with its path in error; the
// ones written before it stay on disk.
bool writePlots(const Report& r, const std::string& dir, std::string& error) {
    std::error_code ec;
    // With ec given, a failure here does not throw. It is not tested, as a missing directory makes
    // the first save fail and report it.
    std::filesystem::create_directories(dir, ec);
    return save(dir + "/game_length.svg", lengthChart(r), error) && save(dir + "/win_share.svg", winChart(r), error) &&
           save(dir + "/sips.svg", sipsChart(r), error) && save(dir + "/coins.svg", coinsChart(r), error);
}

}  // namespace tk::sim
