#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// An event with any number of listeners, called in the order they were added. Assigning a
// function makes it the only listener (the way one owner attaches); Add lets further ones
// listen beside it and answers an id that Remove takes. A listener may add or remove
// listeners while the event runs; the change counts from the next call.
//
// The list is never changed in place: a change makes a new list, and a call runs the list
// it started with. Calling copies nothing but a shared pointer (the row loop fires an event
// per row).
template <class... Args>
class TEvent {
public:
    using TListener = std::function<void(Args...)>;

    TEvent() = default;
    TEvent(TListener listener) { *this = std::move(listener); }

    TEvent& operator=(TListener listener) {
        FListeners.reset();
        if (listener) Add(std::move(listener));
        return *this;
    }

    int Add(TListener listener) {
        auto list = FListeners ? std::make_shared<TList>(*FListeners) : std::make_shared<TList>();
        list->emplace_back(++FLastId, std::move(listener));
        FListeners = std::move(list);
        return FLastId;
    }
    void Remove(int id) {
        if (!FListeners) return;
        for (auto it = FListeners->begin(); it != FListeners->end(); ++it)
            if (it->first == id) {
                auto list = std::make_shared<TList>(*FListeners);
                list->erase(list->begin() + (it - FListeners->begin()));
                FListeners = std::move(list);
                return;
            }
    }
    void Clear() { FListeners.reset(); }
    bool IsEmpty() const { return !FListeners || FListeners->empty(); }
    explicit operator bool() const { return !IsEmpty(); }

    void operator()(Args... args) const {
        const std::shared_ptr<const TList> listeners = FListeners;
        if (!listeners) return;
        for (const auto& entry : *listeners) entry.second(args...);
    }

private:
    using TList = std::vector<std::pair<int, TListener>>;
    std::shared_ptr<const TList> FListeners;
    int FLastId = 0;
};
