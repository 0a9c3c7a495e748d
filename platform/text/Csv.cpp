// Csv: a single pass over the text with one quoted/unquoted state.
#include "platform/text/Csv.h"

namespace plat {

std::vector<Csv::Row> Csv::split(std::string_view text) {
    std::vector<Row> rows;
    Row row;
    std::string cell;
    bool quoted = false, rowStarted = false;
    const auto endCell = [&] {
        row.push_back(std::move(cell));
        // A moved-from string has no specified content, so it is cleared before the next cell uses
        // it.
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        rows.push_back(std::move(row));
        row.clear();
        rowStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                cell += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else
                quoted = false;
            continue;
        }
        rowStarted = true;
        // A quote opens quoting only while the cell is empty, so in ab"c it stays text; what
        // follows a closing quote joins the same cell.
        if (c == '"' && cell.empty())
            quoted = true;
        else if (c == ',')
            endCell();
        else if (c == '\n')
            endRow();
        else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            endRow(), ++i;
        else
            cell += c;
    }
    // A last row without a line ending is added here, even if its quote was never closed; empty
    // text adds none.
    if (rowStarted || quoted || !cell.empty())
        endRow();
    return rows;
}

} // namespace plat
