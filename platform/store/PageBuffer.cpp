// PageBuffer: aligned allocations advised as huge pages above one huge page's size.
#include "platform/store/PageBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace plat {
namespace {

constexpr std::size_t hugePage = std::size_t(2) << 20;

} // namespace

void PageBuffer::Free::operator()(char* bytes) const {
    std::free(bytes);
}

void PageBuffer::grow(std::size_t bytes, std::size_t keep) {
    if (bytes <= capacity_)
        return;
    const bool huge = bytes >= hugePage;
    const std::size_t size = huge ? (bytes + hugePage - 1) / hugePage * hugePage : bytes;
    auto* fresh = static_cast<char*>(huge ? std::aligned_alloc(hugePage, size) : std::malloc(size));
    if (!fresh)
        throw std::bad_alloc();
    if (huge)
        ::madvise(fresh, size, MADV_HUGEPAGE); // advice only: without it the room is the same, in small pages
    if (keep > 0)
        std::memcpy(fresh, bytes_.get(), keep < capacity_ ? keep : capacity_);
    bytes_.reset(fresh);
    capacity_ = size;
}

} // namespace plat
