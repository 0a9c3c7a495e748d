// The CSV splitter: quoted cells, doubled quotes, and rows ended by LF or CR LF.
#include <gtest/gtest.h>

#include "platform/text/Csv.h"

namespace plat {
namespace {

using Rows = std::vector<Csv::Row>;

TEST(Csv, SplitsRowsAndCells) {
    const struct {
        const char* text;
        Rows rows;
    } cases[] = {
        {"a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"\"x, y\",z", {{"x, y", "z"}}},
        {"\"say \"\"hi\"\"\",2", {{"say \"hi\"", "2"}}},
        {"\"two\nlines\",b\r\n", {{"two\nlines", "b"}}},
        {"a,,\n", {{"a", "", ""}}},
        {"a\rb", {{"a\rb"}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Csv::split(c.text), c.rows) << c.text;
}

} // namespace
} // namespace plat
