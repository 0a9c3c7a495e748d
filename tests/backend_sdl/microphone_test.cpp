// The desktop microphone on a machine without sound (SDL's dummy driver, as in CI): nothing listed, nothing
// captured, and no call fails hard.
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlMicrophone.h"

namespace plat {
namespace {

TEST(SdlMicrophone, WithoutASoundDeviceNothingIsListedOrCaptured) {
    SdlMicrophone microphone;
    EXPECT_TRUE(microphone.devices().empty());
    EXPECT_FALSE(microphone.start("no such device", false, 60, 16000));
    EXPECT_EQ(microphone.getPosition("no such device"), 0);
    microphone.end("no such device");
}

} // namespace
} // namespace plat
