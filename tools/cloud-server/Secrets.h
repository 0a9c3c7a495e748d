// Salted password hashes and random tokens of the test web service (OpenSSL libcrypto).
#pragma once
#include <string>
#include <string_view>

namespace vendrel::cloudserver {

class Secrets {
public:
    struct Hashed {
        std::string salt; // raw bytes
        std::string hash; // raw bytes
    };
    // PBKDF2-HMAC-SHA256 over a fresh random salt.
    static Hashed hash(std::string_view secret);
    // Compares in constant time; a record with an empty salt or hash never matches.
    static bool matches(std::string_view secret, const Hashed& stored);
    // `bytes` random bytes as lower-case hexadecimal digits.
    static std::string randomHex(std::size_t bytes);
    // `length` characters drawn uniformly from `alphabet`.
    static std::string randomCode(std::size_t length, std::string_view alphabet);
};

} // namespace vendrel::cloudserver
