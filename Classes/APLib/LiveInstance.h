#pragma once

// The one live object of a class that other code reaches through getInstance().
// A class derives from LiveInstance<Self>, calls becomeCurrent() when it is set up,
// and the pointer is cleared when it goes away, but only if a newer object of the
// same class has not taken over meanwhile (scenes are rebuilt before the old one
// is released, so the old destructor must not wipe the new pointer).

template <class T>
class LiveInstance {
  public:
    static T* current() { return s_current; }

    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;

  protected:
    LiveInstance() = default;
    ~LiveInstance() { releaseCurrent(); }

    void becomeCurrent() {
        s_current = static_cast<T*>(this);
        s_owner = this;
    }
    bool isCurrent() const { return s_owner == this; }
    // Stops being reachable before going away, e.g. while a closing animation runs.
    void releaseCurrent() {
        if (!isCurrent()) return;
        s_current = nullptr;
        s_owner = nullptr;
    }

  private:
    // The owner is kept as the base pointer so the destructor compares addresses
    // without casting down to a T that is already half torn down.
    static inline T* s_current = nullptr;
    static inline const LiveInstance* s_owner = nullptr;
};
