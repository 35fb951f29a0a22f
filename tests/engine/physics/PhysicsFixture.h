#pragma once
// A fresh engine with a physics world, and builders for the usual stage pieces.
#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

using namespace engine;

// Writes "enter Other", "exit Other", "hit Other" for each event its object receives.
struct EventLog : Component {
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider& other) override { out->push_back("enter " + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { out->push_back("exit " + other.gameObject().name); }
    void OnCollisionEnter(const Collision& c) override { out->push_back("hit " + c.gameObject->name); }
};

class PhysicsTest : public enginetest::EngineTest {
protected:
    PhysicsWorld* world = nullptr;

    void SetUp() override {
        engine.SetPhysics(std::make_unique<PhysicsWorld>());
        world = PhysicsWorld::Find();
    }

    GameObject* Box(const std::string& name, Vec3 pos, Vec3 size = Vec3(1), bool trigger = false,
                    int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return go;
    }
    // The player's shape: a capsule standing on its pivot, upright.
    GameObject* Player(const std::string& name, Vec3 pos, bool kinematic = false) {
        GameObject* go = GameObject::Create(name);
        go->tag = "Player";
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 1.8f;
        c->center = Vec3(0, 0.9f, 0);
        c->friction = 0;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->freezeRotationX = rb->freezeRotationZ = true;
        return go;
    }
    void Log(GameObject* go, std::vector<std::string>& out) { go->AddComponent<EventLog>()->out = &out; }
    // One frame of exactly one fixed step.
    void Step(int n = 1) { Tick(n, 0.02); }
};

}  // namespace physicstest
