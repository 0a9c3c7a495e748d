// ChildList: the owned, ordered children of an object or the scene's roots, where taking one out does not search.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class GameObject;

// Each object keeps its own position in the list it belongs to, so taking it out is constant time: it leaves a
// hole, and the holes are closed in one pass when the list is next read. Destroying N rows of one parent is then
// linear in N instead of a search and a shift per row.
class ChildList {
public:
    using Items = std::vector<std::unique_ptr<GameObject>>;

    std::size_t size() const { return compacted().size(); }
    bool empty() const { return size() == 0; }
    GameObject& operator[](std::size_t index) const { return *compacted().at(index); }
    GameObject& front() const { return (*this)[0]; }
    Items::const_iterator begin() const { return compacted().begin(); }
    Items::const_iterator end() const { return compacted().end(); }

    void push_back(std::unique_ptr<GameObject> object);
    // Hands over the object's ownership; it no longer counts as a member.
    std::unique_ptr<GameObject> take(GameObject& object);
    // The object's position, or -1 when it is not a member.
    int indexOf(const GameObject& object) const;
    // Moves the member at `from` to `to`, shifting the ones between.
    void move(std::size_t from, std::size_t to);
    void clear();

    // Moves on with every change of the members or their order, and with a member's own active flag (which the
    // member reports through touch()), so a reader may keep what it found until it moves.
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

private:
    const Items& compacted() const;
    void renumber(std::size_t from, std::size_t to) const;

    mutable Items items_;
    mutable std::size_t holes_ = 0;
    std::uint64_t version_ = 0;
};

} // namespace plat
