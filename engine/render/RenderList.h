#pragma once
// The enabled, active components of one drawing kind (cameras, renderers, ...),
// so the renderer walks short lists instead of the scene. A kind derives from
// ListedComponent<Kind>: it joins RenderList<Kind> in OnEnable and leaves it in
// OnDisable or when it dies; removal is O(1). A kind that overrides OnEnable or
// OnDisable calls the base.
#include <vector>

#include "engine/object/Component.h"

namespace engine {

template <class T>
class RenderList;

template <class T>
class ListedComponent : public Component {
public:
    ~ListedComponent() override { RenderList<T>::Remove(this); }
    void OnEnable() override { RenderList<T>::Add(this); }
    void OnDisable() override { RenderList<T>::Remove(this); }

private:
    friend class RenderList<T>;
    int listIndex_ = -1;
};

template <class T>
class RenderList {
public:
    static const std::vector<T*>& All() { return items(); }

    static void Add(ListedComponent<T>* item) {
        if (item->listIndex_ >= 0) return;
        item->listIndex_ = static_cast<int>(items().size());
        items().push_back(static_cast<T*>(item));
    }
    static void Remove(ListedComponent<T>* item) {
        int index = item->listIndex_;
        if (index < 0) return;
        auto& v = items();
        T* last = v.back();
        v[static_cast<size_t>(index)] = last;
        static_cast<ListedComponent<T>*>(last)->listIndex_ = index;
        v.pop_back();
        item->listIndex_ = -1;
    }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
};

}  // namespace engine
