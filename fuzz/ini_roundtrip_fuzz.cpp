// Any texts and numbers written to the INI store read back the same after the file is
// closed and opened again, and the file stays clean text with one line a key.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "storage/ini_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tk::fuzz::DataDir dir;
    dir.clear();
    // The input is a list of values: a length byte, then that many bytes of text; a
    // length of 255 is followed by eight bytes of a number instead.
    std::vector<std::string> texts;
    std::vector<double> numbers;
    for (std::size_t i = 0; i < size;) {
        const std::size_t n = data[i++];
        if (n == 255) {
            double d = 0;
            if (i + sizeof d > size) break;
            std::memcpy(&d, data + i, sizeof d);
            numbers.push_back(d);
            i += sizeof d;
        } else {
            const std::size_t take = std::min(n, size - i);
            texts.emplace_back(reinterpret_cast<const char*>(data + i), take);
            i += take;
        }
    }
    const std::string path = dir.file("data.ini");
    {
        tk::IniStore ini;
        ini.open(path);
        for (std::size_t k = 0; k < texts.size(); ++k) ini.writeText("player", "player" + std::to_string(k), texts[k]);
        for (std::size_t k = 0; k < numbers.size(); ++k) ini.writeNumber("settings", "n" + std::to_string(k), numbers[k]);
        tk::fuzz::check(ini.close() || (texts.empty() && numbers.empty()), "the store could not be written");
    }
    const std::string file = dir.read("data.ini");
    tk::fuzz::check(tk::iniTextFault(file).empty(), "the written file is not clean: " + tk::iniTextFault(file));
    std::size_t keyLines = 0;
    for (std::size_t at = 0; (at = file.find(" = ", at)) != std::string::npos; at = file.find('\n', at)) ++keyLines;
    tk::fuzz::check(keyLines == texts.size() + numbers.size(), "one line a key");

    tk::IniStore ini;
    ini.open(path);
    for (std::size_t k = 0; k < texts.size(); ++k)
        tk::fuzz::check(ini.readText("player", "player" + std::to_string(k), "\x01missing") == texts[k],
                        "text " + std::to_string(k) + " did not read back");
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const double back = ini.readNumber("settings", "n" + std::to_string(k), 0.25);
        tk::fuzz::check(back == numbers[k] || (std::isnan(back) && std::isnan(numbers[k])),
                        "number " + std::to_string(k) + " did not read back");
    }
    return 0;
}
