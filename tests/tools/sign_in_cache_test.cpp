// The test service's memory of recently verified passwords: only the very password, account and stored record it
// was verified against hit it, and only for its lifetime.
#include <gtest/gtest.h>

#include "tools/cloud-server/SignInCache.h"

namespace vendrel::cloudserver {
namespace {

TEST(SignInCache, OnlyTheVerifiedPasswordOfThatRecordHitsWhileItLasts) {
    const Secrets::Hashed record{"salt-one", "hash-one"}, changed{"salt-two", "hash-two"};
    SignInCache cache(60);
    EXPECT_FALSE(cache.knows("ann", "right", record, 100)) << "nothing is known before a verification";
    cache.verified("ann", "right", record, 100);
    struct Case {
        const char* account;
        const char* password;
        const Secrets::Hashed& stored;
        std::int64_t now;
        bool known;
    } cases[] = {
        {"ann", "right", record, 159, true},
        {"ann", "wrong", record, 120, false},
        {"ann", "righ", record, 120, false},
        {"ann", "right", changed, 120, false}, // the password was changed since
        {"bob", "right", record, 120, false},
        {"ann", "right", record, 160, false}, // its lifetime is over
    };
    for (const Case& c : cases)
        EXPECT_EQ(cache.knows(c.account, c.password, c.stored, c.now), c.known)
            << c.account << " / " << c.password << " at " << c.now;
}

} // namespace
} // namespace vendrel::cloudserver
