/*
 * Collects the idling elements' pictures and steps during a frame's drawing and decides whether
 * they can stay layers. begin() sets the last look aside, each element goes through open(), step()
 * and close(), and end() either accepts the pass or asks for another. Elements that can't be
 * layers are listed in covered_, where plays() turns them away, so the next pass draws them into
 * the frame. An accepted pass raises the version only if its look differs from the one set aside.
 */
#include "engine/idle_layers.h"

#include <algorithm>

#include "engine/element.h"

namespace tk {

namespace {

// FNV-1a over what a record draws.
struct Hash {
    std::uint32_t h = 2166136261u;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 16777619u;
    }
    template <typename T>
    void operator()(const T& v) { bytes(&v, sizeof v); }
};

// Hashes the records from first to the end of the list, so it must run while the layer is still
// the last one. Text and line points are hashed by content.
std::uint32_t lookOf(const DrawList& list, std::size_t first) {
    Hash h;
    const auto& all = list.records();
    for (std::size_t i = first; i < all.size(); ++i) {
        const DrawRecord& r = all[i];
        h(r.op), h(r.role), h(r.face), h(r.rightToLeft), h(r.color.r), h(r.color.g), h(r.color.b);
        h(r.image), h(r.frame), h(r.x), h(r.y), h(r.scaleX), h(r.scaleY), h(r.angle), h(r.right), h(r.bottom);
        h(r.radius), h(r.thickness), h(r.alpha);
        if (r.op == DrawOp::text) {
            const auto t = list.text(r);
            h.bytes(t.data(), t.size());
        } else if (r.op == DrawOp::polyline) {
            for (const Point& p : list.linePoints(r)) h(p.x), h(p.y);
        }
    }
    return h.h;
}

bool meet(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void IdleLayers::begin(const DrawList& frame) {
    frame_ = &frame;
    // The list outlives a repeated pass; emptied there, the same element would become a layer
    // again and the passes would not end.
    if (!again_) covered_.clear();
    again_ = false;
    // Swapping reuses the vectors' memory; the old pass becomes the look to compare with, and the
    // current lists are then emptied.
    layers_.swap(layersBefore_);
    steps_.swap(stepsBefore_);
    pictures_.swapRecords(before_);
    // A frame drawn again keeps the look it is compared with: the one before it.
    layers_.clear();
    steps_.clear();
    pictures_.clear();
}

bool IdleLayers::plays(const Element& e) const {
    // False outside a frame, and while another layer is open, since layers don't nest.
    return on_ && frame_ && !open_ && std::find(covered_.begin(), covered_.end(), e.id) == covered_.end();
}

Canvas& IdleLayers::open(const Element& e, int pictures, double pivotX, double pivotY) {
    open_ = true;
    IdleLayer l;
    l.element = e.id;
    // Pictures and steps of all layers share one list each; a layer remembers where its own part
    // starts.
    l.firstRecord = pictures_.records().size();
    l.pictures = std::max(1, pictures);
    l.pivotX = pivotX;
    l.pivotY = pivotY;
    l.firstStep = steps_.size();
    // Whatever the frame records from this index on is drawn after the layer.
    l.drawnAt = frame_ ? frame_->records().size() : 0;
    layers_.push_back(l);
    return pictures_;
}

void IdleLayers::close(int phase) {
    open_ = false;
    if (layers_.empty()) return;
    IdleLayer& l = layers_.back();
    const std::size_t records = pictures_.records().size() - l.firstRecord;
    const auto n = static_cast<std::size_t>(l.pictures);
    l.period = static_cast<int>(steps_.size() - l.firstStep);
    // Brings any counter into the cycle, negative ones too: with a period of 4, phase -1 becomes
    // 3.
    l.phase = l.period > 0 ? ((phase % l.period) + l.period) % l.period : 0;
    // Six records for three pictures give two each; seven, or none at all, can't be split evenly.
    // Steps must also name an existing picture.
    bool fits = records > 0 && records % n == 0;
    for (std::size_t s = l.firstStep; s < steps_.size(); ++s) fits = fits && steps_[s].picture >= 0 && steps_[s].picture < l.pictures;
    if (!fits) {
        // Not a strip of like pictures: drawn into the frame instead, from the next pass.
        covered_.push_back(l.element);
        // The dropped layer's records and steps stay in the lists, which does no harm because this
        // whole pass is discarded.
        again_ = true;
        layers_.pop_back();
        return;
    }
    l.recordsPerPicture = records / n;
    const auto& all = pictures_.records();
    // Starts inside out, so the first record's bounds replace all four sides.
    Box b{1e300, 1e300, -1e300, -1e300};
    for (std::size_t i = l.firstRecord; i < all.size(); ++i) {
        const Box r = pictures_.bounds(all[i]);
        b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right), std::max(b.bottom, r.bottom)};
    }
    l.box = b;
    l.look = lookOf(pictures_, l.firstRecord);
}

bool IdleLayers::end(const DrawList& frame) {
    // A layer lies over the whole frame: whatever the frame draws after it over its place
    // (a focus ring, a note, a notice) would be hidden under it, so it goes into the frame.
    for (const IdleLayer& l : layers_) {
        // How far it may reach once grown about its pivot and lifted.
        double grow = 1, lift = 0;
        // Takes the largest growth and lift of the whole cycle, not of the present phase, because
        // the layer moves on while the frame stays still. Growth starts at 1, so shrinking steps
        // never reduce the reach.
        for (int s = 0; s < l.period; ++s) {
            const IdleStep& st = steps_[l.firstStep + static_cast<std::size_t>(s)];
            grow = std::max(grow, st.scale);
            lift = std::max(lift, std::abs(st.lift));
        }
        // With the pivot at 100, a left side at 80 and growth 1.5, the reach starts at 70. Lift
        // widens both top and bottom, as its sign was dropped.
        const Box reach{l.pivotX + (l.box.left - l.pivotX) * grow, l.pivotY + (l.box.top - l.pivotY) * grow - lift,
                        l.pivotX + (l.box.right - l.pivotX) * grow, l.pivotY + (l.box.bottom - l.pivotY) * grow + lift};
        const auto& records = frame.records();
        for (std::size_t i = l.drawnAt; i < records.size(); ++i)
            if (meet(reach, frame.bounds(records[i]))) {
                covered_.push_back(l.element);
                again_ = true;
                break;
            }
    }
    if (again_) {
        // The look to compare with stays the one of the frame before.
        layers_.swap(layersBefore_);
        steps_.swap(stepsBefore_);
        pictures_.swapRecords(before_);
        return true;
    }
    if (!sameLook()) ++version_;
    frame_ = nullptr;
    return false;
}

void IdleLayers::stop() {
    const bool had = !layersBefore_.empty();
    layers_.clear();
    steps_.clear();
    pictures_.clear();
    frame_ = nullptr;
    again_ = false;
    // Losing layers that were there before is a change of look too.
    if (had) ++version_;
}

// Phase is left out on purpose: it moves with the frames, and counting it would raise the version
// even when the pictures stay the same.
bool IdleLayers::sameLook() const {
    if (layers_.size() != layersBefore_.size() || steps_ != stepsBefore_ || !pictures_.sameDrawing(before_)) return false;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const IdleLayer &a = layers_[i], &b = layersBefore_[i];
        if (a.element != b.element || a.pictures != b.pictures || a.period != b.period || a.pivotX != b.pivotX ||
            a.pivotY != b.pivotY || a.firstStep != b.firstStep || a.firstRecord != b.firstRecord)
            return false;
    }
    return true;
}

// The pointer goes into layers_ and holds only until that list next changes.
const IdleLayer* IdleLayers::find(int element) const {
    for (const IdleLayer& l : layers_)
        if (l.element == element) return &l;
    return nullptr;
}

}  // namespace tk
