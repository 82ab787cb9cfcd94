/*
 * Turns bytes into base64url text and back, and squeezes or unfolds raw deflate streams with zlib.
 * The two pairs share no state. Failure comes back as an empty optional; in a build without zlib
 * both deflate functions give just that, and hasDeflate tells the builds apart.
 */
#include "storage/share_codec.h"

#include <array>

#if TK_HAVE_ZLIB
#include <zlib.h>
#endif

namespace tk {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Derived from the alphabet at compile time, so encoding and decoding cannot drift apart; -1 marks
// a byte outside the alphabet.
constexpr std::array<int, 256> decodeTable() {
    std::array<int, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr auto kDecode = decodeTable();

}  // namespace

std::string base64urlEncode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) out += kAlphabet[(v >> shift) & 63];
    }
    // One byte left over gives two characters and two give three, with the absent bits as zeros.
    // "M" is 0x4D: its top six bits are 19 (T), the remaining two with four zeros are 16 (Q), so
    // the text is "TQ".
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        if (rest == 2) out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> base64urlDecode(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // Four characters carry three bytes, and a single one over holds six bits, too few for a byte.
    // Padding must be gone before this count.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned v = 0;
    int bits = 0;
    for (const char c : text) {
        const int d = kDecode[static_cast<unsigned char>(c)];
        if (d < 0) return std::nullopt;
        // At most 12 bits are waiting at once, so the mask drops only bits already written out.
        // For "TQ", v becomes 19 * 64 + 16 = 0x4D0 with 12 bits; shifted right by 4 that is 0x4D
        // again.
        v = (v << 6 | static_cast<unsigned>(d)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return out;
}

#if TK_HAVE_ZLIB

bool hasDeflate() { return true; }

std::optional<std::string> rawDeflate(std::string_view bytes) {
    z_stream z{};
    // Negative window bits ask zlib for a stream without header or checksum; rawInflate has to
    // pass the same -15.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // deflateBound is the worst case for one pass, so the single Z_FINISH call below has room to
    // reach Z_STREAM_END.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::string> rawInflate(std::string_view bytes, std::size_t maxBytes) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buf, sizeof buf - z.avail_out);
        // Checked after each buffer, so out passes the limit by at most 16384 bytes before it is
        // given up; exactly maxBytes is still accepted.
        if (out.size() > maxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        // No progress with input left means a cut-off stream.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) rc = Z_DATA_ERROR;
    }
    // Bytes left after the end of the stream make the input fail too, not only a stream that
    // breaks off.
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

#else

bool hasDeflate() { return false; }
std::optional<std::string> rawDeflate(std::string_view) { return std::nullopt; }
std::optional<std::string> rawInflate(std::string_view, std::size_t) { return std::nullopt; }

#endif

}  // namespace tk
