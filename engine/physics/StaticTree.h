#pragma once
// A bounding box tree over the static colliders (those with no Rigidbody) for the
// scene queries. Each node carries the layers of the colliders below it, solids and
// triggers apart, so a ray that looks for walls never walks into the ground, the
// coins or the guards. Leaves hold copies of the exact world shapes, in tree order.
// A stage has about a hundred static colliders, and they move only when code moves
// them: the tree is rebuilt whole (a few microseconds, no allocation once its
// vectors have grown) at the first query after any of them joined, left, moved or
// changed layer.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Shapes.h"

namespace engine {

struct StaticTree {
    struct Node {
        Vec3 mn;
        uint32_t solids = 0;  // layer bits of the solid colliders below
        Vec3 mx;
        uint32_t triggers = 0;         // layer bits of the triggers below
        int32_t right = -1;            // the second child (the first is the next node); -1 for a leaf
        int32_t first = 0, count = 0;  // a leaf's items
    };
    struct Item {
        Vec3 mn, mx;  // bounds, as the nodes have them
        shapes::WorldShape world;
        int slot = -1;
        uint32_t order = 0;
        uint32_t layerBit = 0;
        bool trigger = false;
    };
    struct Entry {
        Vec3 mn, mx, centre;
        int item;
    };

    std::vector<Node> nodes;
    std::vector<Item> items;
    std::vector<Entry> entries;  // build scratch
    std::vector<Item> built;     // build scratch: items in gathering order

    void Clear() {
        nodes.clear();
        items.clear();
        built.clear();
    }
    // Call after adding every item to `built`.
    void Build();

    static void Bounds(const shapes::WorldShape& s, Vec3& mn, Vec3& mx);

private:
    int BuildRange(int lo, int hi);
};

}  // namespace engine
