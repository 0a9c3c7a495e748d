// SignInCache: HMAC-SHA256 digests of verified passwords, kept per account for a short while.
#include "tools/cloud-server/SignInCache.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <stdexcept>

namespace vendrel::cloudserver {

// The stored salt and hash go into the message with the password, so once an account's stored
// record changes, a digest kept from the old one no longer matches.
std::string SignInCache::digest(std::string_view password, const Secrets::Hashed& stored) const {
    // Lengths go first so no two (salt, hash, password) triples run together into the same bytes.
    std::string message;
    // Without the lengths, salt "ab" with hash "c" would give the same bytes as salt "a" with hash
    // "bc".
    for (std::string_view part : {std::string_view(stored.salt), std::string_view(stored.hash), password}) {
        const std::uint64_t size = part.size();
        message.append(reinterpret_cast<const char*>(&size), sizeof size);
        message.append(part);
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outSize = 0;
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), out, &outSize))
        throw std::runtime_error("HMAC failed");
    return std::string(reinterpret_cast<const char*>(out), outSize);
}

bool SignInCache::knows(const std::string& account, std::string_view password, const Secrets::Hashed& stored,
                        std::int64_t now) {
    // Worked out before the lock is taken, so other threads don't wait for the HMAC.
    const std::string candidate = digest(password, stored);
    std::lock_guard lock(mutex);
    const auto it = entries.find(account);
    // An entry made at 1000 with a lifetime of 60 counts up to 1059 and is refused from 1060 on.
    if (it == entries.end() || it->second.until <= now)
        return false;
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must be found
    // equal first.
    return it->second.digest.size() == candidate.size() &&
           CRYPTO_memcmp(it->second.digest.data(), candidate.data(), candidate.size()) == 0;
}

void SignInCache::verified(const std::string& account, std::string_view password, const Secrets::Hashed& stored,
                           std::int64_t now) {
    Entry entry{digest(password, stored), now + lifetime};
    std::lock_guard lock(mutex);
    // Expired entries are swept out only once the map has reached maxAccounts; unexpired ones
    // stay.
    if (entries.size() >= maxAccounts)
        std::erase_if(entries, [now](const auto& item) { return item.second.until <= now; });
    entries[account] = std::move(entry);
}

} // namespace vendrel::cloudserver
