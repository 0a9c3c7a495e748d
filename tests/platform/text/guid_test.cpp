// Random ids: their form and that fresh ones do not repeat.
#include "platform/text/Guid.h"

#include <gtest/gtest.h>

#include <set>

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

} // namespace
} // namespace plat
