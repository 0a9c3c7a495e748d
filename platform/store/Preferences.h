// Small settings: integers and strings under opaque keys, kept in SQLite and written through.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

class Preferences {
public:
    // Opens (or creates) the preference database; until then an in-memory one is used. A link at the file is
    // refused. Read-only (for an instance that may not write its data folder): it is read, and every change fails.
    static bool open(const std::filesystem::path& databaseFile, bool readOnly = false);
    static void close();

    static bool hasKey(std::string_view key);
    static int getInt(std::string_view key, int fallback = 0);
    static std::string getString(std::string_view key, std::string_view fallback = {});
    static void setInt(std::string_view key, int value);
    static void setString(std::string_view key, std::string_view value);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static void flush();
};

} // namespace plat
