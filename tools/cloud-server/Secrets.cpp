// Salted password hashes and random tokens of the test web service.
#include "tools/cloud-server/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace vendrel::cloudserver {
namespace {

// A Hashed record keeps only salt and hash, not this count. Changing it, or HASH_BYTES, makes the
// records already stored stop matching.
constexpr int ITERATIONS = 100000;
constexpr std::size_t SALT_BYTES = 16;
constexpr std::size_t HASH_BYTES = 32;

std::string randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // RAND_bytes reports success with 1 only. Throwing here keeps the zero-filled buffer from
    // being used as a salt or token.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(count)) != 1)
        throw std::runtime_error("no random bytes");
    return bytes;
}

std::string derive(std::string_view secret, const std::string& salt) {
    std::string out(HASH_BYTES, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), ITERATIONS, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

} // namespace

Secrets::Hashed Secrets::hash(std::string_view secret) {
    Hashed h;
    h.salt = randomBytes(SALT_BYTES);
    h.hash = derive(secret, h.salt);
    return h;
}

bool Secrets::matches(std::string_view secret, const Hashed& stored) {
    // The size check also guarantees that the comparison below can read HASH_BYTES from both
    // strings.
    if (stored.salt.empty() || stored.hash.size() != HASH_BYTES)
        return false;
    const std::string candidate = derive(secret, stored.salt);
    return CRYPTO_memcmp(candidate.data(), stored.hash.data(), HASH_BYTES) == 0;
}

std::string Secrets::randomHex(std::size_t bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    // The bytes are taken as unsigned so that the shift gives 0 to 15: 0xa7 becomes "a7".
    for (unsigned char c : randomBytes(bytes)) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The alphabet must hold 1 to 256 characters. With 10 of them, 256 % 10 is 6 and limit is 250:
// bytes 250 to 255 are dropped, as they would give the first six characters an extra chance. A
// byte of 123 picks index 3.
std::string Secrets::randomCode(std::size_t length, std::string_view alphabet) {
    // Rejection sampling keeps every character equally likely.
    const unsigned limit = 256 - 256 % unsigned(alphabet.size());
    std::string out;
    // Dropped bytes can leave a round short, so further rounds are drawn until the length is
    // reached; surplus bytes are ignored.
    while (out.size() < length) {
        for (unsigned char c : randomBytes(length)) {
            if (c < limit && out.size() < length)
                out += alphabet[c % alphabet.size()];
        }
    }
    return out;
}

} // namespace vendrel::cloudserver
