// ui/bridges/FilePicker.cpp — opens the system file picker and logs the rows of the text file it answers with.
#include "ui/bridges/FilePicker.h"

#include <string_view>
#include <vector>

#include "platform/scene/Log.h"
#include "ui/bridges/AndroidPicker.h"

namespace vendrel {

namespace {

// Cuts the picked text into rows at line feeds and each row into columns at commas, using this one
// helper for both. The parts are views into the text, so nothing is copied until a log line is
// built, and the text must outlive them. Empty parts are kept: "a,,b" gives "a", "" and "b", and
// an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

// The carriage return is in the set so that an empty line ending in CR LF still counts as blank.
bool blank(std::string_view row) {
    return row.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
}

} // namespace

void FilePicker::OpenFilePicker() {
    if (!picker)
        picker = std::make_unique<AndroidPicker>();
    picker->OpenFilerPicker();
}

void FilePicker::OnFileSelected(const std::string& fileContents) {
    for (const std::string_view row : split(fileContents, '\n')) {
        if (blank(row))
            continue;
        const std::vector<std::string_view> columns = split(row, ',');
        if (columns.size() >= 2)
            plat::Log::info("Column 1: " + std::string(columns[0]) + ", Column 2: " + std::string(columns[1]));
        else
            plat::Log::warning("Row does not contain enough columns: " + std::string(row));
    }
}

} // namespace vendrel
