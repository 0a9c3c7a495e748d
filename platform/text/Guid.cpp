// Guid: ids from getrandom, drawn for many ids at once (one call per id was a measurable part of reading a large
// library); a forked child drops what it inherited, so no two processes hand out the same bits.
#include "platform/text/Guid.h"

#include <pthread.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace plat {
namespace {

struct RandomPool {
    static constexpr std::size_t ids = 32;
    std::uint8_t bits[16 * ids];
    std::size_t used = sizeof bits;

    RandomPool() {
        static const int registered = pthread_atfork(nullptr, nullptr, [] { pool().used = sizeof pool().bits; });
        (void)registered;
    }

    static RandomPool& pool() {
        thread_local RandomPool made;
        return made;
    }

    const std::uint8_t* take16() {
        if (used == sizeof bits) {
            fill();
            used = 0;
        }
        used += 16;
        return bits + used - 16;
    }

    void fill() {
        std::size_t filled = 0;
        while (filled < sizeof bits) {
            ssize_t n = getrandom(bits + filled, sizeof bits - filled, 0);
            if (n < 0) {
                // Interrupted calls are retried; any other failure means there is no random source at all.
                if (errno == EINTR)
                    continue;
                throw std::runtime_error("getrandom failed");
            }
            filled += std::size_t(n);
        }
    }
};

} // namespace

std::string Guid::make() {
    const std::uint8_t* bits = RandomPool::pool().take16();
    static constexpr char digits[] = "0123456789abcdef";
    std::string id(32, '0');
    for (std::size_t i = 0; i < 16; ++i) {
        id[2 * i] = digits[bits[i] >> 4];
        id[2 * i + 1] = digits[bits[i] & 15];
    }
    return id;
}

} // namespace plat
