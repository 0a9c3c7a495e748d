// Random ids: their form, and that fresh ones do not repeat, also across a fork.
#include "platform/text/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

TEST(Guid, IsThirtyTwoLowerCaseHexDigitsAndFresh) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        std::string id = Guid::make();
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

// Ids are drawn in batches: a child must not hand out the rest of the batch its parent goes on with.
TEST(Guid, AForkedChildDrawsOtherIdsThanItsParent) {
    Guid::make();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string id = Guid::make();
        _exit(write(out[1], id.data(), id.size()) == ssize_t(id.size()) ? 0 : 1);
    }
    close(out[1]);
    std::string theirs(32, ' ');
    const ssize_t got = read(out[0], theirs.data(), theirs.size());
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 32);
    EXPECT_NE(theirs, Guid::make());
}

} // namespace
} // namespace plat
