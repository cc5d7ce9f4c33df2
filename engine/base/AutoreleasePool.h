#pragma once
// The per-frame release pool: objects put here by autorelease() are released once when the
// director drains the pool at the end of a frame (or when a test calls clear()).

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void add(Ref* object) { objects_.push_back(object); }
    // Releases everything collected so far; objects autoreleased while clearing wait for the next one.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
