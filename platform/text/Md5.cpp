// Md5: OpenSSL's EVP digest.
#include "platform/text/Md5.h"

#include <openssl/evp.h>

namespace plat {

// Hashes the bytes in one call and writes each digest byte high half first, so 0xAF becomes "AF"
// and 16 bytes give 32 digits.
std::string Md5::upperHex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

} // namespace plat
