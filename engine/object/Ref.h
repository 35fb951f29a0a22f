#pragma once
// Ref<T>: the only way to hold on to another object or component. It reads as
// none (nullptr) once its target has been destroyed, also inside a suspended
// routine or a tween callback.
#include <cstddef>
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return ptr_ && Object::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Explicit, so a raw pointer is never kept from a Ref by accident: get() or
    // static_cast<T*>(ref) says it is meant.
    explicit operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    ObjectHandle handle() const { return handle_; }
    void reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    ObjectHandle handle_{};
};

}  // namespace engine
