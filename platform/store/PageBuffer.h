// PageBuffer: raw room of many megabytes for the texts of a save, in huge pages where the system gives them.
#pragma once
#include <cstddef>
#include <memory>

namespace plat {

// Fresh memory costs a page fault per 4 KiB page on first touch, which for a save of tens of megabytes is most of
// its time; above a few megabytes the room is asked for in 2 MiB pages (transparent huge pages, where enabled).
// The bytes are never zeroed: a caller writes before it reads.
class PageBuffer {
public:
    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    std::size_t capacity() const { return capacity_; }

    // Room for at least `bytes`, keeping the first `keep` bytes (at most the old capacity).
    void grow(std::size_t bytes, std::size_t keep);

private:
    struct Free {
        void operator()(char* bytes) const;
    };
    std::unique_ptr<char, Free> bytes_;
    std::size_t capacity_ = 0;
};

} // namespace plat
