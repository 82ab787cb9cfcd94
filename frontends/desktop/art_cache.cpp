/*
 * Keeps pictures made from SVGs on disk, so that a later run can load the pixels instead of
 * drawing them again. pack turns a surface into a compressed byte string, keep stores it under a
 * name made from the SVG's hash and the size, find gives the same bytes back, and unpack makes a
 * surface of them. Whatever does not match on the way is a miss, an empty result or null, so the
 * caller must still be able to make the picture itself. Write times order the entries by last use,
 * and trim removes the oldest once the folder is over its limit.
 */
#include "art_cache.h"

#include <zstd.h>

#include <sys/stat.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "storage/atomic_file.h"

namespace tk {

namespace {

namespace fs = std::filesystem;

// An entry of the first kind held a PNG; those are foreign now and written afresh.
constexpr char kMagic[8] = {'T', 'K', 'A', 'R', 'T', '2', '\n', '\0'};
// trim knows its own entries by this suffix alone; files left under another suffix would be
// neither counted nor removed.
constexpr const char* kSuffix = ".tkart";

// The start value h is a parameter so that svgKey can get a second, different hash of the same
// bytes. Empty input gives h back unchanged.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The header before the packed picture, every number little-endian.
struct Header {
    std::uint64_t svgHash = 0, svgLength = 0, packedChecksum = 0;
    std::uint32_t width = 0, height = 0, packedLength = 0;
};
// 8 + 24 + 12 = 44 bytes, added up by hand because sizeof(Header) lacks the magic and may hold
// padding. It must agree with what keep writes and find reads.
constexpr std::size_t kHeaderBytes = sizeof(kMagic) + 3 * 8 + 3 * 4;

// Lowest byte first: 300 in 4 bytes becomes 2c 01 00 00, whatever the machine's own byte order.
void put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Does not check the length, so callers first make sure that at + bytes lies within the input. The
// cast through unsigned char keeps a byte of 0x80 or more from spreading its sign over the higher
// bits.
std::uint64_t get(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// The SVG's own key: two hashes of its bytes and its length.
std::uint64_t svgKey(std::string_view svg) { return fnv1a(svg) ^ (fnv1a(svg, 0x84222325cbf29ce4ull) << 1); }

// A packed picture: its pixel format, width and height (4 bytes each, little-endian),
// then its rows of 4-byte pixels, one after the other, as one zstd frame with its
// checksum. Decoding it takes a few milliseconds where a PNG of the same picture takes
// tens: a picture made ahead of use opens without a late frame.
constexpr std::size_t kPackedHeader = 12;
constexpr int kPackLevel = 3;

// Each of these takes 4 bytes a pixel, which the row sizes in pack and unpack rely on.
bool packableFormat(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888 ||
           format == SDL_PIXELFORMAT_RGBA8888 || format == SDL_PIXELFORMAT_BGRA8888 ||
           format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_XBGR8888;
}

}  // namespace

ArtCache::ArtCache(std::string folder, std::uint64_t limitBytes) : folder_(std::move(folder)), limit_(limitBytes) {}

std::string ArtCache::userFolder() {
    // Only an absolute XDG_CACHE_HOME counts, as the base directory rules say.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tapkeizer";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/tapkeizer";
    // With an empty folder find always misses and keep always refuses, so the cache is simply off.
    return {};
}

std::string ArtCache::entryPath(std::string_view svg, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d", static_cast<unsigned long long>(svgKey(svg)), width, height);
    // The size is part of the name, so one SVG has an entry for each size: sixteen hex digits,
    // then for instance "-64x32.tkart".
    return folder_ + "/" + name + kSuffix;
}

std::optional<std::string> ArtCache::find(std::string_view svg, int width, int height) {
    if (folder_.empty()) return std::nullopt;
    const std::string path = entryPath(svg, width, height);
    const FileRead read = readStoredFile(path, limit_);
    if (read.status != FileRead::Status::ok) return std::nullopt;
    const std::string_view d = read.data;
    // The length comes first, as the reads below go up to byte 44 unchecked.
    if (d.size() < kHeaderBytes || std::memcmp(d.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    std::size_t at = sizeof kMagic;
    Header h;
    h.svgHash = get(d, at, 8);
    h.svgLength = get(d, at + 8, 8);
    h.packedChecksum = get(d, at + 16, 8);
    h.width = static_cast<std::uint32_t>(get(d, at + 24, 4));
    h.height = static_cast<std::uint32_t>(get(d, at + 28, 4));
    h.packedLength = static_cast<std::uint32_t>(get(d, at + 32, 4));
    const std::string_view packed = d.substr(kHeaderBytes);
    // The stored length and checksum catch what the file name cannot: another SVG with the same
    // key, or a damaged file. A rejected entry stays where it is until keep writes to the same
    // path.
    if (h.svgHash != svgKey(svg) || h.svgLength != svg.size() || h.width != static_cast<std::uint32_t>(width) ||
        h.height != static_cast<std::uint32_t>(height) || h.packedLength != packed.size() ||
        h.packedChecksum != fnv1a(packed))
        return std::nullopt;
    // Used now: the last to go when the folder is trimmed.
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    return std::string(packed);
}

bool ArtCache::keep(std::string_view svg, int width, int height, std::string_view packed) {
    // An entry larger than the whole limit would make trim remove every older one and then the new
    // one too.
    if (folder_.empty() || packed.empty() || packed.size() + kHeaderBytes > limit_) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string entry(kMagic, sizeof kMagic);
    put(entry, svgKey(svg), 8);
    put(entry, svg.size(), 8);
    put(entry, fnv1a(packed), 8);
    put(entry, static_cast<std::uint32_t>(width), 4);
    put(entry, static_cast<std::uint32_t>(height), 4);
    put(entry, packed.size(), 4);
    entry.append(packed);
    std::string error;
    if (!writeFileAtomically(entryPath(svg, width, height), entry, error)) return false;
    // Runs after the write, so that the new entry counts towards the total.
    trim();
    return true;
}

void ArtCache::trim() {
    std::lock_guard lock(trimming_);
    struct Entry {
        fs::path path;
        std::uint64_t bytes;
        fs::file_time_type used;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        // Only our own entries are counted and removed; nothing else in the folder is
        // touched.
        const fs::path& p = it->path();
        if (p.extension() != kSuffix || !it->is_regular_file(ec)) continue;
        const auto bytes = it->file_size(ec);
        const auto used = it->last_write_time(ec);
        if (ec) continue;
        entries.push_back({p, bytes, used});
        total += bytes;
    }
    // With a limit of 100 and three entries of 40, the total of 120 is over: the least recently
    // used goes, and at 80 the loop stops.
    if (total <= limit_) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= limit_) break;
        // Only a file really removed lowers the total; if one cannot be, the next oldest goes
        // instead.
        if (fs::remove(e.path, ec)) total -= e.bytes;
    }
}

std::string ArtCache::pack(SDL_Surface* surface) {
    if (!surface || !surface->pixels || surface->w < 1 || surface->h < 1 || !packableFormat(surface->format->format))
        return {};
    const std::size_t row = static_cast<std::size_t>(surface->w) * 4;
    const std::size_t raw = row * static_cast<std::size_t>(surface->h);
    // The rows side by side, as the pitch may hold more than a row.
    std::string rows;
    const void* pixels = surface->pixels;
    // Rows already side by side are compressed straight from the surface, without a copy.
    if (static_cast<std::size_t>(surface->pitch) != row) {
        rows.resize(raw);
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(rows.data() + static_cast<std::size_t>(y) * row,
                        static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch, row);
        pixels = rows.data();
    }
    std::string out;
    put(out, surface->format->format, 4);
    put(out, static_cast<std::uint32_t>(surface->w), 4);
    put(out, static_cast<std::uint32_t>(surface->h), 4);
    // Room for the worst case, cut down to the real length once that is known.
    out.resize(kPackedHeader + ZSTD_compressBound(raw));
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    if (!cctx) return {};
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, kPackLevel);
    // Makes ZSTD_decompress report damaged data as an error, which unpack turns into null.
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
    const std::size_t n = ZSTD_compress2(cctx, out.data() + kPackedHeader, out.size() - kPackedHeader, pixels, raw);
    ZSTD_freeCCtx(cctx);
    if (ZSTD_isError(n)) return {};
    out.resize(kPackedHeader + n);
    return out;
}

// The caller owns the surface and frees it with SDL_FreeSurface. Width and height are upper bounds
// here: a smaller picture is accepted.
SDL_Surface* ArtCache::unpack(std::string_view packed, int width, int height) {
    if (packed.size() <= kPackedHeader) return nullptr;
    const auto format = static_cast<Uint32>(get(packed, 0, 4));
    const auto w = static_cast<std::int64_t>(get(packed, 4, 4)), h = static_cast<std::int64_t>(get(packed, 8, 4));
    if (!packableFormat(format) || w < 1 || h < 1 || w > width || h > height) return nullptr;
    const std::string_view frame = packed.substr(kPackedHeader);
    // Worked out only after the bounds check, so a damaged header cannot ask for more than width *
    // height * 4 bytes.
    const std::size_t raw = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // The frame must say its own size, and that must be the picture's.
    if (ZSTD_getFrameContentSize(frame.data(), frame.size()) != raw) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, format);
    if (!s) return nullptr;
    bool ok = false;
    // SDL may pad its rows; only without padding can the frame be decoded straight into the
    // surface.
    if (static_cast<std::size_t>(s->pitch) == static_cast<std::size_t>(w) * 4) {
        const std::size_t n = ZSTD_decompress(s->pixels, raw, frame.data(), frame.size());
        ok = !ZSTD_isError(n) && n == raw;
    } else {
        std::string rows(raw, '\0');
        const std::size_t n = ZSTD_decompress(rows.data(), raw, frame.data(), frame.size());
        ok = !ZSTD_isError(n) && n == raw;
        for (int y = 0; ok && y < s->h; ++y)
            std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                        rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
                        static_cast<std::size_t>(w) * 4);
    }
    if (!ok) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace tk
