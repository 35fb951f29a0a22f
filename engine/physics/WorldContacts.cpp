// Trigger and collision bookkeeping after the simulation, and the events.
//
// Triggers: every broadphase pair with a trigger on one side is tested exactly
// with our own shapes at the pose after the step; the set of touching pairs is
// diffed against the last step's. Reading Bullet's manifolds instead enters a step
// late and exits several late (stale points survive until the boxes part).
// Collisions: a solid pair whose manifold holds a point is touching; resting
// contacts keep their points, so they do not flicker in and out.
#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

template <class F>
void ForEachPart(const PhysicsWorldImpl& m, const btCollisionObject* o, F&& f) {
    int slot = o->getUserIndex();
    if (slot >= 0) {
        if (m.colliders[static_cast<size_t>(slot)].live) f(slot);
        return;
    }
    for (int s : m.bodies[static_cast<size_t>(o->getUserIndex2())].solids) f(s);
}

// The collider of a manifold's side: a compound's child index picks the part.
int PartOf(const PhysicsWorldImpl& m, const btCollisionObject* o, int childIndex) {
    int slot = o->getUserIndex();
    if (slot >= 0) return slot;
    const auto& solids = m.bodies[static_cast<size_t>(o->getUserIndex2())].solids;
    if (solids.empty()) return -1;
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size()))
        return solids[static_cast<size_t>(childIndex)];
    return solids[0];
}

Contact MakeContact(const PhysicsWorldImpl& m, int s1, int s2) {
    uint32_t o1 = m.OrderOf(s1);
    uint32_t o2 = m.OrderOf(s2);
    Contact c;
    c.key = ContactKey(o1, o2);
    c.a = o1 < o2 ? s1 : s2;
    c.b = o1 < o2 ? s2 : s1;
    return c;
}

// Merge of two sorted lists: `onlyOld` for contacts that ended, `onlyNew` for new ones.
template <class A, class B>
void Diff(const std::vector<Contact>& before, const std::vector<Contact>& now, A&& onlyOld, B&& onlyNew) {
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
            onlyOld(before[i++]);
        } else if (i == before.size() || now[j].key < before[i].key) {
            onlyNew(now[j++]);
        } else {
            ++i, ++j;
        }
    }
}

void SortUnique(std::vector<Contact>& v) {
    std::sort(v.begin(), v.end());
    v.erase(
        std::unique(v.begin(), v.end(), [](const Contact& x, const Contact& y) { return x.key == y.key; }),
        v.end());
}

}  // namespace

namespace {
constexpr size_t CONTACTS_RESERVED = 256;
}  // namespace

void PhysicsWorldImpl::UpdateContacts() {
    // The three contact lists trade places by swapping, so each must hold as many
    // as any of them ever held: otherwise one grows now and then, frames after the
    // others did. A stage's contacts fit in the first reservation.
    size_t most = std::max({triggerContacts.capacity(), collisionContacts.capacity(),
                            scratchContacts.capacity(), CONTACTS_RESERVED});
    for (std::vector<Contact>* v : {&triggerContacts, &collisionContacts, &scratchContacts})
        if (v->capacity() < most) v->reserve(most);
    if (events.capacity() < most) events.reserve(most);
    events.clear();
    auto event = [this](PhysicsEvent::Type type, const Contact& c) {
        events.push_back({type, c.a, c.b, colliders[static_cast<size_t>(c.a)].collider,
                          colliders[static_cast<size_t>(c.b)].collider});
    };

    scratchContacts.clear();
    btBroadphasePairArray& pairs = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* oa = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (oa->hasContactResponse() && ob->hasContactResponse()) continue;
        ForEachPart(*this, oa, [&](int sa) {
            ForEachPart(*this, ob, [&](int sb) {
                if (shapes::Overlap(colliders[static_cast<size_t>(sa)].world,
                                    colliders[static_cast<size_t>(sb)].world))
                    scratchContacts.push_back(MakeContact(*this, sa, sb));
            });
        });
    }
    SortUnique(scratchContacts);
    // Exits first: a body passing from one zone into the next is never in neither.
    Diff(
        triggerContacts, scratchContacts, [&](const Contact& c) { event(PhysicsEvent::TRIGGER_EXIT, c); },
        [](const Contact&) {});
    Diff(
        triggerContacts, scratchContacts, [](const Contact&) {},
        [&](const Contact& c) { event(PhysicsEvent::TRIGGER_ENTER, c); });
    triggerContacts.swap(scratchContacts);

    scratchContacts.clear();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* pm = dispatcher->getManifoldByIndexInternal(i);
        if (pm->getNumContacts() == 0) continue;
        const btManifoldPoint& pt = pm->getContactPoint(0);
        int sa = PartOf(*this, pm->getBody0(), pt.m_index0);
        int sb = PartOf(*this, pm->getBody1(), pt.m_index1);
        if (sa < 0 || sb < 0 || sa == sb) continue;
        scratchContacts.push_back(MakeContact(*this, sa, sb));
    }
    SortUnique(scratchContacts);
    Diff(
        collisionContacts, scratchContacts, [](const Contact&) {},
        [&](const Contact& c) { event(PhysicsEvent::COLLISION_ENTER, c); });
    collisionContacts.swap(scratchContacts);
}

bool PhysicsWorldImpl::StillValid(int slot, const Collider* c) const {
    if (slot < 0 || static_cast<size_t>(slot) >= colliders.size()) return false;
    const ColliderRec& r = colliders[static_cast<size_t>(slot)];
    return r.collider == c && r.live && !c->IsDestroyed() && r.go->activeInHierarchy();
}

namespace {

// To every component of the object, disabled ones included (they may be waiting
// for this very contact to switch themselves on). Components added by a handler
// hear from the next event on; the list itself only shrinks at the end of the frame.
template <class F>
void SendToObject(GameObject& go, F&& call) {
    const auto& comps = go.components();
    size_t n = comps.size();
    for (size_t k = 0; k < n && k < comps.size(); ++k) {
        if (!go.activeInHierarchy()) return;
        Component* c = comps[k].get();
        if (!c->IsDestroyed()) call(*c);
    }
}

}  // namespace

void PhysicsWorldImpl::Dispatch() {
    // Handlers may switch objects off, destroy them or add colliders; each event
    // checks again that both sides are still there.
    for (size_t i = 0; i < events.size(); ++i) {
        PhysicsEvent e = events[i];
        if (!StillValid(e.a, e.ca) || !StillValid(e.b, e.cb)) continue;
        // The contact did begin: if the first side switches the other off, the
        // other hears nothing; if it switches itself off, the other still hears.
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.ca : e.cb;
            Collider* other = side == 0 ? e.cb : e.ca;
            if (!StillValid(side == 0 ? e.a : e.b, self)) continue;
            switch (e.type) {
                case PhysicsEvent::TRIGGER_ENTER:
                    SendToObject(self->gameObject(), [other](Component& c) { c.OnTriggerEnter(*other); });
                    break;
                case PhysicsEvent::TRIGGER_EXIT:
                    SendToObject(self->gameObject(), [other](Component& c) { c.OnTriggerExit(*other); });
                    break;
                case PhysicsEvent::COLLISION_ENTER: {
                    Collision col{&other->gameObject(), other};
                    SendToObject(self->gameObject(), [&col](Component& c) { c.OnCollisionEnter(col); });
                    break;
                }
            }
        }
    }
    events.clear();
}

}  // namespace engine
