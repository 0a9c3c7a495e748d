// Object: the base of scene objects and components, holding the slot that generation-checked handles look up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class Object {
public:
    // A slot of the process-wide handle table and the generation the slot had when the handle was made.
    struct Id {
        static constexpr std::uint32_t none = UINT32_MAX;
        std::uint32_t slot = none;
        std::uint32_t generation = 0;
        friend bool operator==(Id, Id) = default;
    };

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Id handleId() const { return id_; }

    // The object behind a handle, or nullptr once that object was destroyed (even before its memory is freed).
    static Object* lookup(Id id) {
        if (id.slot >= slots_.size())
            return nullptr;
        const Slot& slot = slots_[id.slot];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

    // How diagnostics name this object: its path, or a component's type and path.
    virtual std::string describe() const = 0;

protected:
    Object();
    virtual ~Object();
    // Ends every handle to this object; called when it is destroyed, before its memory goes.
    void retire();
    bool retired() const { return lookup(id_) != this; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    // Constant-initialised, so it outlives every object whatever the order of static destruction.
    static inline std::vector<Slot> slots_;
    static inline std::vector<std::uint32_t> freeSlots_;

    Id id_;
};

} // namespace plat
