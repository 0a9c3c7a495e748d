// Recently verified passwords, so a client signing in with every request pays the slow password hash once in a
// while rather than each time. Only a right password can hit: an entry holds a keyed digest of the password the
// slow hash accepted, tied to the stored record it was checked against (a changed password leaves it unused), and
// lasts a short while. Anything else goes to the slow hash as before. Safe to use from several threads.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "tools/cloud-server/Secrets.h"

namespace vendrel::cloudserver {

class SignInCache {
public:
    explicit SignInCache(std::int64_t lifetimeSeconds) : lifetime(lifetimeSeconds) {}

    // Whether `password` is the one verified lately for this account against this stored record.
    bool knows(const std::string& account, std::string_view password, const Secrets::Hashed& stored,
               std::int64_t now);
    // Remembers a password the slow hash has just accepted.
    void verified(const std::string& account, std::string_view password, const Secrets::Hashed& stored,
                  std::int64_t now);

private:
    struct Entry {
        std::string digest;
        std::int64_t until = 0;
    };
    static constexpr std::size_t maxAccounts = 100000; // past this, expired entries are dropped
    // Keyed with a secret of this process alone, over the record's salt and hash and the password.
    std::string digest(std::string_view password, const Secrets::Hashed& stored) const;

    const std::int64_t lifetime;
    const std::string key = Secrets::randomHex(32);
    std::mutex mutex;
    std::map<std::string, Entry> entries;
};

} // namespace vendrel::cloudserver
