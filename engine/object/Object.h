#pragma once
// Base of everything a Ref<T> can point at (game objects and components).
// Each live object holds a slot in a global table; destroying it bumps the
// slot's generation, so every Ref to it reads as none from that moment on,
// even though the memory is only freed at the end of the frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectHandle {
    uint32_t index = 0;  // 0 is never used: a default handle is "none"
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return handle_; }
    // True from the call of Destroy on.
    bool IsDestroyed() const { return destroyed_; }

    static bool IsAlive(ObjectHandle h);
    static Object* Resolve(ObjectHandle h);
    static size_t LiveCount();

protected:
    // Called by Scene when Destroy is requested: refs read none from here on.
    void MarkDestroyed();
    friend class Scene;

private:
    ObjectHandle handle_;
    bool destroyed_ = false;
};

}  // namespace engine
