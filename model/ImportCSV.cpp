// ImportCSV: the splitter's rows written to the diagnostic log.
#include "model/ImportCSV.h"

#include "platform/scene/Log.h"
#include "platform/text/Csv.h"

namespace vendrel {

// Rows are numbered from 0, so the last number is one below the logged count; a split without rows
// logs the count alone.
void ImportCSV::logSplit(std::string_view text) {
    const auto rows = plat::Csv::split(text);
    plat::Log::info("CSV: " + std::to_string(rows.size()) + " rows");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line = "row " + std::to_string(r) + ":";
        // Brackets keep an empty cell visible as "[]".
        for (const std::string& cell : rows[r])
            line += " [" + cell + "]";
        plat::Log::info(line);
    }
}

void ImportCSV::logSample() {
    std::string sheet;
    for (char row = '1'; row <= '4'; ++row) {
        for (char column = 'A'; column <= 'C'; ++column) {
            sheet += column;
            sheet += row;
            // Column C ends its row, giving "A1,B1,C1\n" first; the sheet thus ends in a line
            // break after "C4".
            sheet += column == 'C' ? "\n" : ",";
        }
    }
    logSplit(sheet);
}

} // namespace vendrel
