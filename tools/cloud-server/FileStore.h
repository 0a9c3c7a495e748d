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
    // A fresh temporary file in the store's own folder of files being received (the sweep knows its name), or
    // nullopt when it cannot be made. Its receiver writes it; adopt moves it into place.
    std::optional<std::filesystem::path> stagingFile();
    // Moves a received file to that name, replacing any file of that name; false (and the file left) when it
    // cannot.
    bool adopt(const std::string& guid, std::string_view name, const std::filesystem::path& received);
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
