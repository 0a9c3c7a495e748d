// The log takes messages from several threads at once: none is lost or interleaved with another.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Log.h"
#include "tests/support/LogRecorder.h"

namespace plat {
namespace {

TEST(Log, MessagesFromSeveralThreadsReachTheSinkOneAtATime) {
    testing::LogRecorder recorder;
    constexpr int threads = 4, each = 5000;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([t] {
            const std::string message = "writer " + std::to_string(t);
            for (int i = 0; i < each; ++i)
                Log::warning(message);
        });
    for (std::thread& writer : writers)
        writer.join();
    ASSERT_EQ(recorder.lines.size(), std::size_t(threads * each));
    for (const auto& [level, message] : recorder.lines)
        EXPECT_EQ(message.rfind("writer ", 0), 0u);
}

} // namespace
} // namespace plat
