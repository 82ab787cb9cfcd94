/*
 * Works out which areas differ between two draw lists, as a few boxes that do not touch. find
 * walks both lists side by side and passes the bounds of unmatched records to add, which merges
 * them into the stored boxes. Once these cover more than 60 per cent of the layout's area, whole_
 * is set and collecting stops.
 */
#include "draw/changed_areas.h"

#include <algorithm>

#include "draw/letterbox.h"

namespace tk {

namespace {

double area(const Box& b) { return std::max(0.0, b.right - b.left) * std::max(0.0, b.bottom - b.top); }

Box join(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool touch(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}


}  // namespace

void ChangedAreas::add(const Box& raw) {
    if (whole_) return;
    Box b = raw;  // art may reach into the bars beside the layout: not cut
    if (!(b.right > b.left) || !(b.bottom > b.top)) return;
    // Merged with every box it touches, again and again, as the union grows.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < count_; ++i)
            if (touch(boxes_[i], b)) {
                b = join(b, boxes_[i]);
                // The last box fills the gap, and the scan restarts because the grown box may
                // reach one already passed.
                boxes_[i] = boxes_[--count_];
                merged = true;
                break;
            }
    }
    boxes_[count_++] = b;
    // boxes_ holds one box above kMaxBoxes for a moment here. The pair whose union adds the least
    // area is joined: two 10 by 10 boxes in a row, 10 apart, cost 300 - 200 = 100.
    if (count_ > kMaxBoxes) {
        std::size_t bi = 0, bj = 1;
        double best = 1e300;
        for (std::size_t i = 0; i < count_; ++i)
            for (std::size_t j = i + 1; j < count_; ++j) {
                const double growth = area(join(boxes_[i], boxes_[j])) - area(boxes_[i]) - area(boxes_[j]);
                if (growth < best) {
                    best = growth;
                    bi = i;
                    bj = j;
                }
            }
        const Box u = join(boxes_[bi], boxes_[bj]);
        // bj, the larger index, must go first: removing bi first could move the box at bj into its
        // place. The union may touch others, so it goes through add again.
        boxes_[bj] = boxes_[--count_];
        boxes_[bi] = boxes_[--count_];
        add(u);
    }
    double total = 0;
    for (std::size_t i = 0; i < count_; ++i) total += area(boxes_[i]);
    if (total > 0.6 * kLayoutWidth * kLayoutHeight) whole_ = true;
}

void ChangedAreas::find(const DrawList& shown, const DrawList& next) {
    clear();
    const std::size_t n = shown.records().size(), m = next.records().size();
    std::size_t i = 0, j = 0;
    while ((i < n || j < m) && !whole_) {
        if (i < n && j < m && shown.sameRecord(i, next, j)) {
            ++i;
            ++j;
            continue;
        }
        // The nearer partner decides which side skips: a record taken out of the old
        // frame, or one put into the new frame.
        std::size_t skipNew = SIZE_MAX, skipOld = SIZE_MAX;
        // With old A B and new A X B, B is found one ahead in the new list, so only X is added and
        // the lists are in step again. A tie goes to the new side.
        for (std::size_t k = 1; i < n && k <= kLookAhead && j + k < m; ++k)
            if (shown.sameRecord(i, next, j + k)) {
                skipNew = k;
                break;
            }
        for (std::size_t k = 1; j < m && k <= kLookAhead && i + k < n; ++k)
            if (next.sameRecord(j, shown, i + k)) {
                skipOld = k;
                break;
            }
        if (skipNew != SIZE_MAX && skipNew <= skipOld) {
            for (std::size_t k = 0; k < skipNew; ++k) add(next.bounds(next.records()[j + k]));
            j += skipNew;
        } else if (skipOld != SIZE_MAX) {
            for (std::size_t k = 0; k < skipOld; ++k) add(shown.bounds(shown.records()[i + k]));
            i += skipOld;
        } else {
            // No partner within kLookAhead, or one list is used up: each side with records left
            // gives one, so the walk always advances.
            if (i < n) add(shown.bounds(shown.records()[i++]));
            if (j < m) add(next.bounds(next.records()[j++]));
        }
    }
}

}  // namespace tk
