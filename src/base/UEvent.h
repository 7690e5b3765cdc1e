#pragma once

#include <functional>
#include <utility>
#include <vector>

// An event with any number of listeners, called in the order they were added. Assigning a
// function makes it the only listener (the way one owner attaches); Add lets further ones
// listen beside it and answers an id that Remove takes. A listener may add or remove
// listeners while the event runs; the change counts from the next call.
template <class... Args>
class TEvent {
public:
    using TListener = std::function<void(Args...)>;

    TEvent() = default;
    TEvent(TListener listener) { *this = std::move(listener); }

    TEvent& operator=(TListener listener) {
        FListeners.clear();
        if (listener) Add(std::move(listener));
        return *this;
    }

    int Add(TListener listener) {
        FListeners.emplace_back(++FLastId, std::move(listener));
        return FLastId;
    }
    void Remove(int id) {
        for (auto it = FListeners.begin(); it != FListeners.end(); ++it)
            if (it->first == id) {
                FListeners.erase(it);
                return;
            }
    }
    void Clear() { FListeners.clear(); }
    bool IsEmpty() const { return FListeners.empty(); }
    explicit operator bool() const { return !FListeners.empty(); }

    // Listeners run from a copy, so that one may add or remove listeners. The row loop fires
    // an event per row, mostly with one listener: its copy alone (a function that captures
    // little is copied without allocating), not a copy of the list.
    void operator()(Args... args) const {
        if (FListeners.size() == 1) {
            const TListener listener = FListeners.front().second;
            listener(args...);
            return;
        }
        const auto listeners = FListeners;
        for (const auto& entry : listeners) entry.second(args...);
    }

private:
    std::vector<std::pair<int, TListener>> FListeners;
    int FLastId = 0;
};
