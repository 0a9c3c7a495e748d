// The media file store of the test web service: one folder per media store id under its root. Stored file names
// are names, never paths: anything but a single plain path component is refused.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vendrel::cloudserver {

class FileStore {
public:
    explicit FileStore(std::filesystem::path root) : root(std::move(root)) {}

    static bool isValidName(std::string_view name);
    bool put(const std::string& guid, std::string_view name, std::string_view bytes);
    std::optional<std::string> get(const std::string& guid, std::string_view name) const;
    std::vector<std::string> list(const std::string& guid) const; // in name order
    void removeAll(const std::string& guid);
    // Removes the temporary files of writes that a stopped process left; how many.
    int removeStaleTemporaryFiles();

private:
    std::optional<std::filesystem::path> folderOf(const std::string& guid) const;
    std::filesystem::path root;
};

} // namespace vendrel::cloudserver
