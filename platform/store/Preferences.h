// Small settings: integers and strings under opaque keys, kept in SQLite and written through.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

class Preferences {
public:
    // Opens (or creates) the preference database; until then an in-memory one is used.
    static bool open(const std::filesystem::path& databaseFile);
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
