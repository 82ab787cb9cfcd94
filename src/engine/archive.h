#pragma once
// One list of fields, three uses: an element or the shared state lists its fields once
// in fields(Archive&), and the same list writes the snapshot, restores it and fills the
// script runner's dump.
#include <string>
#include <string_view>

#include "draw/color.h"

namespace tk {

class Archive {
public:
    virtual ~Archive() = default;
    virtual void operator()(std::string_view name, int& v) = 0;
    virtual void operator()(std::string_view name, double& v) = 0;
    virtual void operator()(std::string_view name, std::string& v) = 0;
    virtual void operator()(std::string_view name, Color& v) = 0;
    // Flags go through as 0 or 1 unless an archive has a form of its own for them.
    virtual void operator()(std::string_view name, bool& v) {
        int i = v ? 1 : 0;
        (*this)(name, i);
        v = i != 0;
    }
};

// "coins" and 3 give "coins3": the keys of the seat families.
inline std::string seatKey(std::string_view family, int seat) {
    return std::string(family) + std::to_string(seat);
}

}  // namespace tk
