// Any bytes as "kaarten.json" (first byte even) or as a pasted house-cards link (odd):
// a file is taken whole, with every card within the limits, and writes back to the same
// pack, or it is set aside byte for byte and nothing of it is loaded; a link gives a
// whole pack that goes out in a link and back unchanged, or nothing.
#include <cstdint>
#include <filesystem>

#include "fuzz_support.h"
#include "storage/atomic_file.h"
#include "state/house_link.h"
#include "state/house_pack.h"

namespace {

void checkPack(const tk::HousePack& pack) {
    tk::fuzz::check(pack.cards.size() <= tk::kMaxHouseCards, "more cards than allowed");
    for (const auto& c : pack.cards) {
        tk::fuzz::check(tk::houseCardProblem(c.text).empty(), "a card past the limits: " + c.text);
        tk::fuzz::check(c.taal >= 0 && c.taal <= tk::kMaxHouseLanguage, "a card's language out of range");
    }
    std::string error;
    tk::fuzz::check(tk::parseHouseCards(tk::houseCardsText(pack), error) == pack, "a pack does not write back: " + error);
}

void file(const std::string& bytes) {
    static const tk::fuzz::DataDir dir;
    dir.clear();
    dir.write(tk::kHouseCardsFileName, bytes);
    tk::Storage storage(dir.str());
    const tk::HouseCards cards = tk::loadHouseCards(storage);
    if (cards.notice.empty()) return checkPack(cards.pack);
    tk::fuzz::check(cards.pack == tk::HousePack{}, "a refused file was half-loaded");
    tk::fuzz::check(!cards.setAsideAs.empty() && std::filesystem::exists(cards.setAsideAs), "a refused file was lost");
    tk::fuzz::check(tk::readStoredFile(cards.setAsideAs).data == bytes, "a refused file was not kept whole");
}

void link(const std::string& text) {
    tk::LinkProblem problem = tk::LinkProblem::none;
    std::string detail;
    const auto pack = tk::readHouseLink(text, problem, detail);
    if (!pack) {
        tk::fuzz::check(problem != tk::LinkProblem::none, "a refused link gives no reason");
        return;
    }
    checkPack(*pack);
    const std::string again = tk::houseLinkFragment(*pack, problem);
    if (problem == tk::LinkProblem::tooLarge) return;  // a looser squeeze than the sender's
    tk::fuzz::check(tk::readHouseLink(again, problem, detail) == pack, "a pack does not come back from its link");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    tk::fuzz::QuietStderr quiet;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) file(bytes);
    else link(bytes);
    return 0;
}
