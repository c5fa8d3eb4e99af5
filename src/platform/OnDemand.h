#pragma once

#include <functional>
#include <utility>

// A window that is made the first time something reaches for it, rather than at start-up: most runs
// open few of the program's windows, and making the charts, pages and lists of all of them took
// more than the rest of the start. It is made whole, by the one function given, which also wires
// it to the others, so its signals are connected once whenever it is made. Reached through -> or
// as a pointer, it is made first; ifMade() looks without making it.
template <class Window> class OnDemand {
public:
    explicit OnDemand(std::function<Window*()> make) : make_(std::move(make)) {}
    ~OnDemand() { release(); }
    OnDemand(const OnDemand&) = delete;
    OnDemand& operator=(const OnDemand&) = delete;

    Window* get() const
    {
        if (!window_)
            window_ = make_();
        return window_;
    }
    Window* operator->() const { return get(); }
    operator Window*() const { return get(); }

    // The window when it has been made, else null.
    Window* ifMade() const { return window_; }

    // Deletes the window, when made.
    void release()
    {
        delete window_;
        window_ = nullptr;
    }

private:
    std::function<Window*()> make_;
    mutable Window* window_ = nullptr;
};
