#pragma once
// What a share link carries: bytes squeezed with raw deflate (RFC 1951, no header, as a
// browser's CompressionStream("deflate-raw") writes them) and written in base64url
// (RFC 4648 section 5, no padding), so they fit in the fragment of an address. The
// browser squeezes with its own CompressionStream; the desktop, the tests and the fuzz
// targets use zlib here, and both read each other's links.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

std::string base64urlEncode(std::string_view bytes);
// Refuses anything but the base64url alphabet (padding "=" at the end is let through),
// and a length no encoding gives.
std::optional<std::string> base64urlDecode(std::string_view text);

// Whether this build squeezes and unsqueezes itself (the browser build leaves it to the
// page's CompressionStream).
bool hasDeflate();
std::optional<std::string> rawDeflate(std::string_view bytes);
// Unsqueezes, refusing output longer than maxBytes (a link of a few kilobytes may
// unfold to far more than any pack) and input that is not one whole deflate stream.
std::optional<std::string> rawInflate(std::string_view bytes, std::size_t maxBytes);

}  // namespace tk
