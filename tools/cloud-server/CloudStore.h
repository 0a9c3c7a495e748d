// The test web service's records in one SQLite file: accounts with their library copy and media store id, pass
// keys, shared folders and the post log. Every value goes in as a bound parameter. One connection: use it from one
// thread at a time (the service gives each worker its own).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/cloud-server/Secrets.h"

struct sqlite3;

namespace vendrel::cloudserver {

class CloudStore {
public:
    struct Account {
        std::string key;   // the e-mail address folded to lower case: one account per address
        std::string email; // as it was signed up
        Secrets::Hashed password;
        std::string mediaGuid; // empty until asked for
    };
    struct Passkey {
        Secrets::Hashed hash;
        std::int64_t expires = 0; // seconds since the epoch
        int tries = 0;            // wrong guesses so far
    };
    struct Share {
        std::string code;
        std::string owner; // account key
        int isPublic = 0;
        std::string content; // the folder object as JSON text
    };

    CloudStore() = default;
    ~CloudStore();
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    bool open(const std::filesystem::path& file);

    std::optional<Account> account(const std::string& key);
    std::optional<std::string> accountOfMediaGuid(const std::string& guid);
    bool addAccount(const Account& account);
    bool setPassword(const std::string& key, const Secrets::Hashed& password);
    bool setMediaGuid(const std::string& key, const std::string& guid);
    // Removes the account with its library copy, pass key and shares.
    bool deleteAccount(const std::string& key);

    std::optional<std::string> userdata(const std::string& key);
    bool setUserdata(const std::string& key, const std::string& text);

    std::optional<Passkey> passkey(const std::string& key);
    bool setPasskey(const std::string& key, const Passkey& passkey);
    bool countPasskeyTry(const std::string& key);
    bool clearPasskey(const std::string& key);

    std::optional<Share> share(const std::string& code);
    bool putShare(const Share& share); // inserts or replaces by code
    bool deleteShare(const std::string& code);

    bool addPostLog(const std::string& snsGuid, const std::string& mobilePlatform, const std::string& snsPlatform);
    std::vector<std::string> postLog(); // "guid mplat splat" per record, oldest first

private:
    bool exec(const char* sql);
    sqlite3* db = nullptr;
};

} // namespace vendrel::cloudserver
