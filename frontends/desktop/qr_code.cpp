#include "qr_code.h"

#include <qrencode.h>

namespace tk {

std::vector<std::string> qrCodeRows(const std::string& text) {
    if (text.empty()) return {};
    // Byte mode keeps every character of the link as it is; L leaves the most room.
    QRcode* code = QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()),
                                     0, QR_ECLEVEL_L);
    if (!code) return {};
    std::vector<std::string> rows(static_cast<std::size_t>(code->width), std::string(code->width, '.'));
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    QRcode_free(code);
    return rows;
}

}  // namespace tk
