#pragma once
// A list of callbacks by id that tolerates changes while it is being walked: a
// listener may subscribe or unsubscribe anyone (itself included) while called.
#include <algorithm>
#include <deque>
#include <functional>

namespace engine {

template <class... Args>
class ListenerList {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        entries_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void Remove(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.id = 0;  // only marked: it may be the one running
        if (calling_ == 0) Compact();
    }
    void Call(Args... args) {
        ++calling_;
        // By index: entries added meanwhile are called too; a deque keeps the
        // running one in place when the list grows.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].id != 0) entries_[i].fn(args...);
        if (--calling_ == 0) Compact();
    }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    void Compact() {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id == 0; }),
            entries_.end());
    }
    std::deque<Entry> entries_;
    int nextId_ = 1;
    int calling_ = 0;
};

}  // namespace engine
