#pragma once
// The QR code of a shared link, made by Debian's libqrencode: the rows of its modules as
// the core draws them (frontend.h, Services::qrRows).
#include <string>
#include <vector>

namespace tk {

// The symbol of text in byte mode at the lowest error correction that lets the longest
// link fit, as rows of '#' (dark) and '.' (light), without the quiet zone; empty when the
// text does not fit in a QR code or the library fails.
std::vector<std::string> qrCodeRows(const std::string& text);

}  // namespace tk
