// Csv: splits comma-separated text into rows of cells.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Csv {
public:
    using Row = std::vector<std::string>;
    // Rows end at LF or CR LF (a lone CR is kept as text). A cell that starts with a double quote runs to the
    // closing quote, so it may hold commas and line breaks; "" inside it is one quote. A line ending after the last
    // row makes no empty row.
    static std::vector<Row> split(std::string_view text);
};

} // namespace plat
