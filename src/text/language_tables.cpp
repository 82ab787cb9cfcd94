#include "text/language_tables.h"

#include <array>
#include <cmath>

namespace tk {

namespace {

constexpr double kLanguageTolerance = 1e-5;

constexpr TextTable kDutch = {
    "NIEUW SPEL",                // newgame
    "DOORGAAN",                  // doorgaan
    "INFORMATIE",                // informatie
    "OPTIES",                    // setting
    "ARCHIEVEMENTS",             // archievements
    "STOPPEN",                   // exitgame
    "Terug",                     // terug
    "MENU",                      // in_menu
    "TERUG",                     // in_terug
    "OPSLAAN",                   // in_opslaan
    "OPGESLAGEN",                // in_message
    "OPTIES",                    // titelsettings
    "PAUZE",                     // titelingamemenu
    "Kies uw taal:",             // kiestaal
    "Geluid aan/uit:",           // soundsetting
    "Vibratie aan/uit:",         // vibratiesetting
    "SPEL INSTELLINGEN",         // settinggame
    "Spelers:",                  // aantalsplr
    "Bord design:",              // borddsgn
    "START HET SPEL",            // startgame
    "OPDRACHTENKAART",           // titelopdrachtkaart
    "VRAGENKAART",               // titelvraagkaart
    "DRINK KAART",               // titeldrinkkaart
    "MINIGAME KAART",            // titelminigamekaart
    "VOLTOOID",                  // voltooid
    "VERKNALD",                  // verknald
    "MINIGAME",                  // minigamego
    "Opnieuw",                   // opnieuw
    "Gefeliciteerd",             // gefeliciteerd
    // gewn
    "Jij bent de TAPKEIZER! Je hebt het spel verslagen door ontzettend veel te drinken. "
    "Je mag trots zijn op jezelf!",
    "Bordspel",                  // teruggame
    "INFORMATIE",                // titelinfo
    // tekstminigamekaart
    "Tijd voor een spelletje met z'n allen! Let op: sommige minigames zijn niet alleen "
    "voor de speler die deze kaart trok.",
    "LIJN LOPEN",                // titelminigame1
    // uitlegminigame1
    "Halt, je bent aangehouden door de politie!#\r\n"
    "Volg de lijn met je vinger. Wijk je er te vaak van af, dan heb je verloren en "
    "breng je de nacht door in de cel.\r\n"
    "Haal je het einde, dan wacht je een leuke verrassing!",
    "BEGINNEN",                  // startminigame1
    "GEWONNEN",                  // gewonnenminigame
    "VERLOREN",                  // verlorenminigame
    // gewnminigame1
    "Je hebt de lijn overwonnen! Hiervoor mag je een slok bier pakken!",
    // vrlminigame1
    "Je hebt verloren... Jammer daar gaan 3 muntjes!",
    "WAAR IS MIJN BIER?",        // titelminigame2
    // uitlegminigame2
    "Er staan drie biertjes klaar, maar welke is van jou? Kies er een van de drie. "
    "Is hij vol, dan heb je gewonnen!",
    "KIEZEN MAAR!",              // startminigame2
    // gewnminigame2
    "Je hebt het juiste biertje gekozen! Hiervoor mag je een slok bier pakken!",
    // vrlminigame2
    "Je hebt verloren... Jammer daar gaan 3 muntjes!",
};

constexpr TextTable kEnglish = {
    "NEW GAME",                  // newgame
    "CONTINUE",                  // doorgaan
    "INFORMATION",               // informatie
    "SETTINGS",                  // setting
    "ARCHIEVEMENTS",             // archievements
    "QUIT GAME",                 // exitgame
    "BACK",                      // terug
    "MENU",                      // in_menu
    "BACK",                      // in_terug
    "SAVE GAME",                 // in_opslaan
    "GAME SAVED",                // in_message
    "SETTINGS",                  // titelsettings
    "PAUSE",                     // titelingamemenu
    "Choice language:",          // kiestaal
    "Sound on/off:",             // soundsetting
    "Vibration on/off:",         // vibratiesetting
    "GAME SETTINGS",             // settinggame
    "Players:",                  // aantalsplr
    "Board design:",             // borddsgn
    "START THE GAME",            // startgame
    "DO IT CARD",                // titelopdrachtkaart
    "QUESTION CARD",             // titelvraagkaart
    "DRINK CARD",                // titeldrinkkaart
    "MINIGAME CARD",             // titelminigamekaart
    "COMPLETED",                 // voltooid
    "FUCKED UP",                 // verknald
    "MINIGAME",                  // minigamego
    "Replay",                    // opnieuw
    "Congratulations",           // gefeliciteerd
    // gewn
    "You are the TAPKEIZER! You have mastered the game by drinking a great deal of "
    "alcohol and you may be proud of yourself.",
    "Bord game",                 // teruggame
    "INFORMATION",               // titelinfo
    // tekstminigamekaart
    "Time to play a little game together! Watch out: some minigames are not only for "
    "the player who drew this card.",
    "WALK THE LINE",             // titelminigame1
    // uitlegminigame1
    "Stop, you have been pulled over by the police!#\r\n"
    "Trace the line with your finger. Stray from it too often and you lose and spend "
    "the night in a cell.\r\n"
    "Make it to the end and a nice surprise is waiting for you!",
    "START",                     // startminigame1
    "YOU WIN",                   // gewonnenminigame
    "YOU HAVE LOST",             // verlorenminigame
    // gewnminigame1
    "You have overcome the line! You get a sip out of your beer as reward!",
    // vrlminigame1
    "You have lost... It is a shame. You have lost 3 coins!",
    "WHERE IS MY BEER?",         // titelminigame2
    // uitlegminigame2
    "There are three different beers, but which one is yours? Choose one beer. "
    "You only win when the glass you chose is full!",
    "CHOOSE ONE!",               // startminigame2
    // gewnminigame2
    "You've choose the right beer! You get a sip out of your beer as reward!",
    // vrlminigame2
    "You have lost... It is a shame. You have lost 3 coins!",
};

bool isLanguage(double taal, double number) {
    return std::fabs(taal - number) <= kLanguageTolerance;  // false for NaN
}

}  // namespace

const TextTable& dutchTable() { return kDutch; }

const TextTable& englishTable() { return kEnglish; }

const TextTable* tableForLanguage(double taal) {
    if (isLanguage(taal, 1.0)) return &kDutch;
    if (isLanguage(taal, 2.0)) return &kEnglish;
    return nullptr;
}

namespace {

struct HouseLine {
    std::string dutch, english;
};

const std::array<HouseLine, static_cast<std::size_t>(HouseText::kCount)> kHouseLines = {{
    {"EIGEN KAARTEN", "HOUSE CARDS"},  // title
    {"DOE-HET", "DO IT"},  // doIt
    {"VRAGEN", "QUESTIONS"},  // questions
    {"DRINKEN", "DRINKS"},  // drinks
    {"Kaarten in het spel:", "Cards in play:"},  // modeLabel
    {"STANDAARD", "BUILT-IN"},  // modeBuiltin
    {"GEMENGD", "MIXED"},  // modeMixed
    {"ALLEEN EIGEN", "HOUSE ONLY"},  // modeHouse
    {"+ NIEUWE KAART", "+ NEW CARD"},  // addCard
    {"DELEN", "SHARE"},  // share
    {"LINK LADEN", "LOAD LINK"},  // importLink
    {"BESTAND", "FILE"},  // exportFile
    {"ALLE", "ANY"},  // anyLanguage
    {"ZEKER?", "SURE?"},  // deleteSure
    {"Nog geen eigen kaarten van deze soort.#Tik op + NIEUWE KAART.", "No house cards of this kind yet.#Tap + NEW CARD."},  // emptyKind
    {"%d van 500", "%d of 500"},  // cardCount
    {"Nieuwe kaart:", "New card:"},  // promptNew
    {"Kaart bewerken:", "Edit card:"},  // promptEdit
    {"Plak een link of een pad:", "Paste a link or a path:"},  // promptImport
    {"Opslaan als:", "Save as:"},  // promptExport
    {"+ {naam}", "+ {name}"},  // insertName
    {"%d eigen kaarten toevoegen?", "Add %d house cards?"},  // confirmAdd
    {"%d eigen kaarten toegevoegd.", "%d house cards added."},  // added
    {"Niets nieuws: al die kaarten zijn er al.", "Nothing new: all those cards are here already."},  // nothingNew
    {"Er is niets veranderd.", "Nothing was changed."},  // nothingChanged
    {"De link staat op het klembord.", "The link is on the clipboard."},  // copied
    {"Te veel kaarten voor één link (max 8 KB): sla ze op als bestand.", "Too many cards for one link (8 KB at most): save them as a file."},  // tooLargeForLink
    {"Delen lukt hier niet: sla de kaarten op als bestand.", "Sharing does not work here: save the cards as a file."},  // cannotShare
    {"Opgeslagen als %s.", "Saved as %s."},  // exported
    {"Die kaart kan niet: 1 tot 280 bytes, zonder stuurtekens.", "That card cannot be: 1 to 280 bytes, no control characters."},  // badText
    {"Vol: hooguit 500 eigen kaarten.", "Full: 500 house cards at most."},  // full
    {"Opslaan is mislukt; de kaarten blijven tot het spel stopt.", "Saving failed; the cards stay until the game ends."},  // saveFailed
    {"Die link is kapot of geen link van eigen kaarten. Er is niets veranderd.", "That link is broken or no house-cards link. Nothing was changed."},  // linkBroken
    {"Die link is te lang (meer dan 8 KB). Er is niets veranderd.", "That link is too long (over 8 KB). Nothing was changed."},  // linkTooLarge
    {"Dat bestand kan niet gelezen worden of is geen bestand van eigen kaarten. Er is niets veranderd.", "That file cannot be read or holds no house cards. Nothing was changed."},  // fileUnreadable
    {"kaarten.json was beschadigd en is bewaard als %s. Het spel speelt met de standaardkaarten.", "kaarten.json was damaged and is kept as %s. The game plays on the built-in cards."},  // damaged
    {"kaarten.json kan niet gelezen worden. Het spel speelt met de standaardkaarten.", "kaarten.json cannot be read. The game plays on the built-in cards."},  // unreadable
}};

struct TableLine {
    std::string dutch, english;
};

const std::array<TableLine, static_cast<std::size_t>(TableText::count)> kTableLines = {{
    {"Spel stoppen? Het spel gaat verloren.", "Stop the game? The game will be lost."},
    {"Stoppen", "Stop"},
    {"Het opgeslagen spel gaat verloren.", "The saved game will be lost."},
    {"Nieuw spel", "New game"},
    {"Annuleren", "Cancel"},
    {"NIEUW SPEL", "NEW GAME"},
}};

}  // namespace

const std::string& houseText(HouseText which, double taal) {
    const HouseLine& line = kHouseLines[static_cast<std::size_t>(which)];
    return isLanguage(taal, 2.0) ? line.english : line.dutch;
}

const std::string& tableText(TableText which, double taal) {
    const TableLine& line = kTableLines[static_cast<std::size_t>(which)];
    return isLanguage(taal, 2) ? line.english : line.dutch;
}

std::string rollPrompt(std::string_view name, double taal) {
    return std::string(name) + (isLanguage(taal, 2) ? ", roll!" : ", gooi!");
}

}  // namespace tk
