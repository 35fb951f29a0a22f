#pragma once
// A list of listeners added in code (button clicks, toggle and slider changes).
// Listeners may add or remove listeners while the event runs: one added then
// first runs at the next Invoke, one removed does not run again.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener. An empty function is ignored (id 0).
    int AddListener(Listener fn) {
        if (!fn) return 0;
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.id = 0;
        if (depth_ == 0) Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.id = 0;
        if (depth_ == 0) Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l.id != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            if (listeners_[i].id == 0) continue;
            // Copy: the listener may remove itself (and the vector may grow) while it runs.
            Listener fn = listeners_[i].fn;
            fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
