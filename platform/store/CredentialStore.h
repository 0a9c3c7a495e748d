// CredentialStore: the account credential, kept apart from the preferences: in the desktop keyring when one
// answers, else in a file only its owner may read.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class CredentialStore {
public:
    // Keeps the values in a 0600 file inside `folder`, a 0700 folder made when missing. Until this or useKeyring
    // is called, the folder is ".credentials" in the data folder in use.
    static void useFolder(const std::filesystem::path& folder);
    // Asks the desktop keyring (the Secret Service, through libsecret); when it answers it holds the values from
    // then on, per data folder, and true is returned. Without a session bus nothing is asked.
    static bool useKeyring();
    static bool usesKeyring();

    static std::optional<std::string> get(std::string_view key);
    // False when the value could not be stored (it is then not kept anywhere else either).
    static bool set(std::string_view key, std::string_view value);
    static void remove(std::string_view key);
};

} // namespace plat
