// Guid: ids from getrandom, so every process and every call draws fresh bits without seeding.
#include "platform/text/Guid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace plat {

std::string Guid::make() {
    uint8_t bits[16];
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
    static constexpr char digits[] = "0123456789abcdef";
    std::string id(32, '0');
    for (std::size_t i = 0; i < sizeof bits; ++i) {
        id[2 * i] = digits[bits[i] >> 4];
        id[2 * i + 1] = digits[bits[i] & 15];
    }
    return id;
}

} // namespace plat
