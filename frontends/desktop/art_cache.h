#pragma once
// Rasterised art kept between runs in the user's cache folder ($XDG_CACHE_HOME/tapkeizer,
// ~/.cache/tapkeizer without it), so a start draws its first screen from pictures that
// only need decoding. An entry is one image at one pixel size, named and keyed by the
// SVG's content and that size, its picture packed (pack(): its pixels compressed) behind a
// small header that repeats the key and a checksum of the packed bytes: an entry that is
// damaged, cut short or not one of ours
// is ignored and written afresh. Entries are written whole or not at all (a temporary
// file renamed over the old one); the folder is kept under a limit (64 MB), the least
// recently used entries going first. Safe to use from several threads.
#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

class ArtCache {
public:
    static constexpr std::uint64_t kDefaultLimit = 64ull << 20;

    // folder: where the entries live (made when first written); empty: nothing is kept.
    explicit ArtCache(std::string folder, std::uint64_t limitBytes = kDefaultLimit);
    // $XDG_CACHE_HOME/tapkeizer, or ~/.cache/tapkeizer; empty when neither is known.
    static std::string userFolder();

    // The packed picture of svg at width x height, when a sound entry holds it.
    std::optional<std::string> find(std::string_view svg, int width, int height);
    // Keeps the packed picture, then trims the folder to the limit; false when it
    // could not be written.
    bool keep(std::string_view svg, int width, int height, std::string_view packed);

    // A surface of 4-byte pixels packed (empty on failure), and packed bytes as a
    // surface of at most width x height (nullptr otherwise, and for anything damaged),
    // for the caller to free.
    static std::string pack(SDL_Surface* surface);
    static SDL_Surface* unpack(std::string_view packed, int width, int height);

    const std::string& folder() const { return folder_; }
    std::string entryPath(std::string_view svg, int width, int height) const;

private:
    void trim();

    std::string folder_;
    std::uint64_t limit_;
    std::mutex trimming_;
};

}  // namespace tk
