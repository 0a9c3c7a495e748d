// CredentialStore: libsecret, or a small owner-only file of hex-encoded "key=value" lines written atomically.
#include "platform/store/CredentialStore.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

#include "platform/scene/Log.h"
#include "platform/store/DataFolder.h"

namespace plat {

namespace {

// Shared by the whole process and changed without a lock. The keyring flag decides where get, set
// and remove go.
struct State {
    std::filesystem::path folder; // empty: ".credentials" in the data folder
    bool keyring = false;
};

State& state() {
    static State s;
    return s;
}

// Worked out on each call, so the default follows a later change of the data folder.
std::filesystem::path folder() {
    return state().folder.empty() ? DataFolder::path() / ".credentials" : state().folder;
}

// Both attributes identify an item, so the same key under two data folders gives two separate
// items. The entry with the null name ends the list.
const SecretSchema* schema() {
    static const SecretSchema s = {"org.vendrel.Credential",
                                   SECRET_SCHEMA_NONE,
                                   {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}

// Reports and frees a libsecret error; true when there was one.
bool failed(GError* error, std::string_view what) {
    // A null error is how libsecret reports success. The message belongs to the error, so it is
    // logged before the error is freed.
    if (!error)
        return false;
    Log::warning(std::string("keyring: cannot ") + std::string(what) + ": " + error->message);
    g_error_free(error);
    return true;
}

// Hex keeps "=" and line breaks out of the stored text, so keys and values may hold any bytes:
// "a=" becomes "613d". Reading the bytes as unsigned keeps the digit index within 0 to 15.
std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reverses hex and takes lower-case digits only; an odd length or any other character rejects the
// whole text. "3d" gives 3 * 16 + 13 = 61, which is "=". Empty text decodes to an empty string,
// not to nullopt.
std::optional<std::string> unhex(std::string_view text) {
    if (text.size() % 2)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (char c : text.substr(i, 2)) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        out += char(value);
    }
    return out;
}

const std::filesystem::path fileName = "credentials";

// A file that cannot be opened gives an empty map, the same answer as a file with no entries.
std::map<std::string, std::string> readFile() {
    std::map<std::string, std::string> values;
    const int fd = ::open((folder() / fileName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return values;
    std::string text;
    char buffer[4096];
    // The size check bounds the memory used: once 1 MiB is collected, no more is added.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 20);)
        text.append(buffer, std::size_t(n));
    ::close(fd);
    std::size_t start = 0;
    while (start < text.size()) {
        // For a last line without a line break, find returns npos and min turns that into the
        // text's end. The next start then lies past the end and stops the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = std::string_view(text).substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            // A line that does not decode on both sides is skipped and the others still load. For
            // a repeated key the last line wins.
            auto key = unhex(line.substr(0, equals));
            auto value = unhex(line.substr(equals + 1));
            if (key && value)
                values[*key] = *value;
        }
        start = end + 1;
    }
    return values;
}

// Replaces the whole file, so callers pass every entry to be kept. The text goes to a second file
// in the same folder and is then renamed over the first, so a reader finds either the old content
// or the new.
bool writeFile(const std::map<std::string, std::string>& values) {
    const std::filesystem::path dir = folder();
    struct stat info {};
    // lstat does not follow a link, so a link standing in the folder's place is refused below.
    // mkdir makes only the last level; a missing parent makes the write fail.
    if (::lstat(dir.c_str(), &info) != 0) {
        if (::mkdir(dir.c_str(), 0700) != 0)
            return false;
    } else if (!S_ISDIR(info.st_mode)) {
        Log::warning("credentials: " + dir.string() + " is not a folder");
        return false;
    }
    ::chmod(dir.c_str(), 0700);
    std::string text;
    for (const auto& [key, value] : values)
        text += hex(key) + "=" + hex(value) + "\n";
    const std::filesystem::path partial = dir / (fileName.string() + ".new");
    ::unlink(partial.c_str());
    // O_EXCL insists on a new file, which is why a leftover from an interrupted write is unlinked
    // first. The new file starts with mode 0600.
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A short write counts as failure. The flush comes before the rename, so the final name is not
    // given to data still waiting to reach the disk.
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs even when the write has failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(partial.c_str(), (dir / fileName).c_str()) == 0;
    if (!ok) {
        ::unlink(partial.c_str());
        Log::warning("credentials: cannot write " + (dir / fileName).string());
    }
    return ok;
}

} // namespace

// Also switches the keyring off. Values already stored elsewhere are not moved.
void CredentialStore::useFolder(const std::filesystem::path& folder) {
    state() = {folder, false};
}

bool CredentialStore::useKeyring() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus)
        return false;
    GError* error = nullptr;
    // Only tests whether the service answers: a missing item returns null without an error, so
    // just an error means that the keyring cannot be used. The state is still unchanged then.
    gchar* probe = secret_password_lookup_sync(schema(), nullptr, &error, "folder", DataFolder::path().c_str(), "key",
                                               "probe", nullptr);
    secret_password_free(probe);
    if (failed(error, "be reached"))
        return false;
    // What the file kept while no keyring answered moves into the keyring, so the account stays signed in.
    const auto kept = readFile();
    // Must come before the loop, because set() would otherwise write the values back to the file.
    state().keyring = true;
    bool moved = true;
    // set() stands before "&& moved" so that one failure does not keep the remaining keys from
    // being tried.
    for (const auto& [key, value] : kept)
        moved = CredentialStore::set(key, value) && moved;
    // One value that could not be stored keeps the whole file in place.
    if (moved && !kept.empty())
        ::unlink((folder() / fileName).c_str());
    return true;
}

bool CredentialStore::usesKeyring() {
    return state().keyring;
}

std::optional<std::string> CredentialStore::get(std::string_view key) {
    if (!state().keyring) {
        // The file is read afresh on each call; nothing is cached between calls.
        const auto values = readFile();
        const auto found = values.find(std::string(key));
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    GError* error = nullptr;
    const std::string k(key);
    gchar* value = secret_password_lookup_sync(schema(), nullptr, &error, "folder", DataFolder::path().c_str(), "key",
                                               k.c_str(), nullptr);
    // A missing item and a failed read both give nullopt; only the failure is logged.
    if (failed(error, "read") || !value)
        return std::nullopt;
    std::string result(value);
    secret_password_free(value);
    return result;
}

bool CredentialStore::set(std::string_view key, std::string_view value) {
    if (!state().keyring) {
        // The other entries are read first because writeFile replaces them all.
        auto values = readFile();
        values[std::string(key)] = std::string(value);
        return writeFile(values);
    }
    GError* error = nullptr;
    // libsecret takes null-terminated strings, which a string_view does not promise, hence the
    // copies.
    const std::string k(key), v(value);
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, ("Vendrel " + k).c_str(), v.c_str(), nullptr,
                               &error, "folder", DataFolder::path().c_str(), "key", k.c_str(), nullptr);
    return !failed(error, "store");
}

void CredentialStore::remove(std::string_view key) {
    if (!state().keyring) {
        auto values = readFile();
        // Removing an absent key writes nothing, so it does not create the folder either.
        if (values.erase(std::string(key)))
            writeFile(values);
        return;
    }
    GError* error = nullptr;
    const std::string k(key);
    secret_password_clear_sync(schema(), nullptr, &error, "folder", DataFolder::path().c_str(), "key", k.c_str(),
                               nullptr);
    // The result is dropped because the caller gets no answer; the call is here to log and free
    // the error.
    failed(error, "remove");
}

} // namespace plat
