#pragma once
// The inside of PhysicsWorld: the Bullet world and the records tying its objects
// to components. Included by the physics sources, and by benchmarks and tests that
// compare with Bullet's own queries; never by game code.
//
// Bullet objects: a static collider or a trigger has a btCollisionObject of its
// own; the solid colliders of a Rigidbody form the shape of its btRigidBody (a
// compound when there are several or one is off-centre). A body with no solid
// collider gets a tiny shape that pairs with nothing, so it still falls and moves.
// User indices on a Bullet object: index = collider slot (-1 for a body's
// btRigidBody), index2 = body slot (-1 for a static collider), index3 = the bit of
// the object's layer as of the last step or query, so queries reject a leaf
// without visiting its object.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/StaticTree.h"

namespace engine {

// Broadphase groups: which kinds of object may pair at all. Static colliders never
// meet static or kinematic solids (nothing would happen); triggers need a body on
// one side.
enum PhysicsGroup : int {
    GROUP_STATIC = 1,
    GROUP_STATIC_TRIGGER = 2,
    GROUP_DYNAMIC = 4,
    GROUP_KINEMATIC = 8,
    GROUP_BODY_TRIGGER = 16,
    GROUP_TRIGGERS = GROUP_STATIC_TRIGGER | GROUP_BODY_TRIGGER,
};
int PhysicsGroupMask(int group);

struct ColliderRec {
    Collider* collider = nullptr;  // none: a free slot
    GameObject* go = nullptr;
    int body = -1;         // BodyRec slot while part of a body
    int child = -1;        // child in the body's compound, -1 when it is the body's whole shape
    bool pending = true;   // enabled since the last step or query: fields not read yet
    bool live = false;     // has a good shape and is in Bullet
    bool trigger = false;  // as applied
    bool warned = false;
    // Fields as last read, to notice changes; `applied*` are the last good ones.
    Collider::ShapeDesc seenSpec;
    Vec3 seenCenter{0};
    bool seenTrigger = false;
    float seenFriction = 0;
    Vec3 seenScale{1};
    uint64_t seenVersion = 0;
    Collider::ShapeDesc appliedSpec;
    Vec3 appliedCenter{0};  // scaled, in the object's frame
    Vec3 appliedScale{1};
    float friction = 0.6f;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own Bullet object (static or trigger), else none
    shapes::WorldShape world;
};

struct BodySettings {
    float mass = 1, drag = 0, angularDrag = 0.05f;
    bool useGravity = true, isKinematic = false, interpolate = false;
    bool freezeX = false, freezeY = false, freezeZ = false;
    bool operator==(const BodySettings&) const = default;
};

BodySettings ReadSettings(const Rigidbody& rb);

struct BodyRec {
    Rigidbody* rb = nullptr;  // none: a free slot
    GameObject* go = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> inert;
    std::vector<int> solids;  // collider slots, in compound child order
    std::vector<int> triggers;
    bool pending = true;  // enabled since the last step or query: fields not read yet
    bool inWorld = false;
    bool dirty = true;  // shape or settings changed: rebuild at the next sync
    BodySettings seen, applied;
    uint64_t seenVersion = 0;
    bool placed = false;  // has had a pose from its transform
    Vec3 prevPos{0}, curPos{0};
    Quat prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
    bool fellReported = false;
    bool restore = false;  // write the body's pose back even if it sleeps (the transform was refused)
};

// One trigger or collision contact between two colliders, keyed by their orders.
struct Contact {
    uint64_t key = 0;
    int a = -1, b = -1;  // collider slots; a has the lower order
    bool operator<(const Contact& o) const { return key < o.key; }
};

struct PhysicsEvent {
    enum Type : uint8_t { TRIGGER_EXIT, TRIGGER_ENTER, COLLISION_ENTER } type;
    int a, b;
    Collider* ca;
    Collider* cb;
};

struct PhysicsWorldImpl {
    PhysicsWorldImpl();
    ~PhysicsWorldImpl();

    // Registry (WorldRegistry.cpp).
    void AddCollider(Collider* c);
    void RemoveCollider(int slot);
    void AddBody(Rigidbody* rb);
    // Components enabled by code get their fields set right after AddComponent, so
    // they join Bullet only at the next step or query, when those fields are read.
    void FlushPending();
    void FinishCollider(int slot);
    void FinishBody(int slot);
    void RemoveBody(int slot);
    void Attach(int slot);  // into Bullet: own object, or part of the object's body
    void Detach(int slot);  // out of Bullet, keeping the record
    bool BuildShape(int slot);
    void RebuildBody(int slot);
    void DropContacts(int slot);
    bool WarnOnce(ColliderRec& r, const std::string& what);
    void Reshape(int slot);
    bool ValidateSeen(const ColliderRec& r, std::string& why) const;
    shapes::WorldShape MakeWorldShape(const ColliderRec& r, const Vec3& pos, const Quat& rot) const;
    void UpdateInterpolatedList();

    // Per step (WorldSync.cpp).
    void SyncFromScene();
    void WriteBack();
    void PlaceStatic(int slot);
    void PlaceBodyParts(BodyRec& b);
    void RefreshCollider(int slot);
    void RefreshBody(int slot);

    // Contacts and events (WorldContacts.cpp).
    void UpdateContacts();
    void Dispatch();
    bool StillValid(int slot, const Collider* c) const;
    uint32_t OrderOf(int slot) const { return colliders[static_cast<size_t>(slot)].collider->order_; }
    static uint32_t OrderOf(const Collider* c) { return c->order_; }

    // Queries (WorldQueries.cpp) live on PhysicsWorld; before each, the pending
    // components join and the static tree is brought up to date.
    void PrepareQueries();
    void RebuildStaticTree();

    PhysicsWorld* owner = nullptr;
    // Bullet's default pools hold 4096 contact manifolds and algorithms (about
    // 4 MB); a stage has a few dozen at once, and past the pool Bullet allocates.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    Vec3 gravity{0, PhysicsWorld::DEFAULT_GRAVITY, 0};

    std::vector<ColliderRec> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    std::vector<int> pendingColliders, pendingBodies;
    std::vector<int> interpolated;  // dynamic bodies drawn between steps
    int liveColliders = 0, liveBodies = 0;
    uint32_t nextOrder = 0;  // orders are per process, so re-registration keeps them unique

    std::vector<Contact> triggerContacts, collisionContacts;  // sorted, as of the last step
    std::vector<Contact> scratchContacts;
    std::vector<PhysicsEvent> events;

    // Query scratch (main thread only).
    struct TreeEntry {
        int node;
        float entry;
    };
    mutable std::vector<TreeEntry> treeStack;

    // The static colliders for queries; the bodies' are found in Bullet's trees.
    StaticTree staticTree;
    bool staticDirty = true;  // a static collider joined, left, moved or changed layer
    // The layers of every body and body trigger (at least): a query whose mask has
    // none of them need not look at bodies at all.
    uint32_t bodyLayers = 0;
    void NoteStaticChange() { staticDirty = true; }

    // A ray scope (PhysicsWorld::BeginRayScope): the static tree's items in a box.
    struct RayScope {
        bool active = false;
        Vec3 mn{0}, mx{0};
        uint32_t mask = 0;
        bool triggers = false;
        std::vector<int> items;  // into staticTree.items, in tree order
    } rayScope;
    void NoteBodyLayer(int bit) {
        bodyLayers |= static_cast<uint32_t>(bit);
        bodyPartsDirty = true;
    }
    void RecountBodyLayers();

    // The bodies' query parts (solid colliders and triggers of bodies in the
    // world) with their bounds, grouped by layer: queries test only the groups
    // they want, and never walk Bullet's trees, which hold the static colliders too.
    // Rebuilt at the first query after a step or any change to a body.
    struct BodyPart {
        Vec3 mn, mx;
        int slot;
        uint32_t order;
        bool trigger;
    };
    std::vector<BodyPart> bodyParts;
    int bodyPartStart[33] = {};  // parts of layer l: [bodyPartStart[l], bodyPartStart[l + 1])
    bool bodyPartsDirty = true;
    std::vector<int> layerOf;           // rebuild scratch
    std::vector<BodyPart> sortedParts;  // rebuild scratch
    void RebuildBodyParts();

    // When set, every ray cast and every ray scope begun is appended here
    // (benchmarks record the game's real rays with it).
    struct RecordedScope {
        Vec3 mn, mx;
        int layerMask;
        bool includeTriggers;
    };
    struct RecordedRay {
        Vec3 origin, direction;
        float maxDistance;
        int layerMask;
        bool includeTriggers;
        int scope;  // into RayLog::scopes, -1 when cast outside any
    };
    struct RayLog {
        std::vector<RecordedScope> scopes;
        std::vector<RecordedRay> rays;
    };
    RayLog* rayLog = nullptr;
};

// Conversions at the Bullet edge.
inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline int LayerBit(const GameObject* go) {
    return go->layer >= 0 && go->layer < 32 ? static_cast<int>(1u << go->layer) : 0;
}
inline uint64_t ContactKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

}  // namespace engine
