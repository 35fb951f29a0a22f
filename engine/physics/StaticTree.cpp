/*
 * Turns the gathered colliders in `built` into a tree of bounding boxes. Build computes the bounds
 * and one entry per collider, then BuildRange splits the entries recursively and copies the items
 * into leaves. Nodes are stored parent first, so a left child directly follows its parent and only
 * the right child's index is kept.
 */
#include "engine/physics/StaticTree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int LEAF_SIZE = 2;
// Boxes are grown a little so that rounding in the box test can never make a node
// miss a hit that its shape's own exact test finds.
constexpr float PAD = 1e-3f;

}  // namespace

void StaticTree::Bounds(const shapes::WorldShape& s, Vec3& mn, Vec3& mx) {
    Vec3 half(0);
    switch (s.kind) {
        case shapes::Kind::BOX:
            // A turned box reaches along a world axis by the sum of its axes' absolute parts: a
            // half extent of 1 on x and y, turned 45 degrees about z, reaches about 1.414 before
            // padding.
            for (int i = 0; i < 3; ++i) half += glm::abs(s.axes[i]) * s.halfExtents[i];
            break;
        case shapes::Kind::SPHERE:
            half = Vec3(s.radius);
            break;
        case shapes::Kind::CAPSULE:
            half = glm::abs(s.axes[1]) * s.halfSegment + Vec3(s.radius);
            break;
    }
    half += Vec3(PAD);
    mn = s.center - half;
    mx = s.center + half;
}

// Reads `built` and fills in its bounds but does not empty it, so it must hold just the current
// colliders.
void StaticTree::Build() {
    nodes.clear();
    items.clear();
    entries.clear();
    for (size_t i = 0; i < built.size(); ++i) {
        Entry e;
        Bounds(built[i].world, e.mn, e.mx);
        built[i].mn = e.mn;
        built[i].mx = e.mx;
        e.centre = (e.mn + e.mx) * 0.5f;
        e.item = static_cast<int>(i);
        entries.push_back(e);
    }
    if (!entries.empty()) BuildRange(0, static_cast<int>(entries.size()));
}

int StaticTree::BuildRange(int lo, int hi) {
    int index = static_cast<int>(nodes.size());
    nodes.emplace_back();
    Vec3 mn(INFINITY), mx(-INFINITY), cmn(INFINITY), cmx(-INFINITY);
    uint32_t solids = 0, triggers = 0;
    for (int i = lo; i < hi; ++i) {
        const Entry& e = entries[static_cast<size_t>(i)];
        mn = glm::min(mn, e.mn);
        mx = glm::max(mx, e.mx);
        cmn = glm::min(cmn, e.centre);
        cmx = glm::max(cmx, e.centre);
        const Item& it = built[static_cast<size_t>(e.item)];
        (it.trigger ? triggers : solids) |= it.layerBit;
    }
    Node n;
    n.mn = mn;
    n.mx = mx;
    n.solids = solids;
    n.triggers = triggers;
    // Copying at this point puts a leaf's items side by side, so first and count are enough to
    // find them.
    if (hi - lo <= LEAF_SIZE) {
        n.first = static_cast<int32_t>(items.size());
        n.count = hi - lo;
        for (int i = lo; i < hi; ++i)
            items.push_back(built[static_cast<size_t>(entries[static_cast<size_t>(i)].item)]);
        nodes[static_cast<size_t>(index)] = n;
        return index;
    }
    // Median split along the longest spread of the centres.
    Vec3 spread = cmx - cmn;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    int mid = (lo + hi) / 2;
    std::nth_element(entries.begin() + lo, entries.begin() + mid, entries.begin() + hi,
                     [axis](const Entry& a, const Entry& b) {
                         // Equal centres are ordered by item index, so the split does not depend
                         // on how nth_element arranges ties.
                         return a.centre[axis] < b.centre[axis] ||
                                (a.centre[axis] == b.centre[axis] && a.item < b.item);
                     });
    // Stored by index because the recursion grows `nodes`, which can move its elements and would
    // leave a reference dangling.
    nodes[static_cast<size_t>(index)] = n;
    BuildRange(lo, mid);
    int right = BuildRange(mid, hi);
    nodes[static_cast<size_t>(index)].right = right;
    return index;
}

}  // namespace engine
