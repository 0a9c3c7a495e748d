// What the test web service does for each endpoint.
#include "tools/cloud-server/CloudService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

namespace vendrel::cloudserver {
namespace {

// Answers cloud requests by looking the endpoint up in a table and running its handler on the
// parsed JSON. Handlers that need an account pass through signedIn, which puts throttles and a
// short-lived cache in front of the slow password hash. Records go to a CloudStore that belongs to
// the calling thread, and files go to the FileStore under the account's media guid. The mutex
// covers just the connection map, the mailbox and the handshake. Call open before any request,
// because it creates the folder and the tables.
constexpr std::size_t MAX_EMAIL_BYTES = 254;
constexpr std::size_t MAX_PASSWORD_BYTES = 1024;

// A NUL would end the password early in any C string the text passes through on its way.
bool isUsablePassword(const std::string& password) {
    return !password.empty() && password.size() <= MAX_PASSWORD_BYTES && password.find('\0') == std::string::npos;
}
// Seconds from issue to expiry: a key made at 1000 expires at 4600.
constexpr std::int64_t PASSKEY_SECONDS = 3600;
constexpr int PASSKEY_TRIES = 5;
// Eight characters from 32 give 32^8, about 1.1 trillion codes, so newShareCode rarely has to draw
// twice.
constexpr std::size_t SHARE_CODE_LENGTH = 8;
constexpr std::string_view SHARE_CODE_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"; // no 0/O, 1/I

// The number travels as text, as in {"status":"-1"}. Its meaning belongs to the endpoint: 4 is a
// malformed address in createAccount but a failed sign-in in dataUpload.
Json status(int value) {
    return Json{{"status", std::to_string(value)}};
}

// HTTP 200 goes out even for a negative status, since the outcome is in the body.
CloudService::Answer answer(const Json& json) {
    return {200, RequestJson::write(json), "application/json"};
}

std::string accountKey(std::string email) {
    std::transform(email.begin(), email.end(), email.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return email;
}

// A plain address: one "@", something before it, a dotted domain after it, no blank, control or quoting character.
bool isValidEmail(std::string_view email) {
    if (email.empty() || email.size() > MAX_EMAIL_BYTES)
        return false;
    for (char ch : email) {
        // Without the cast, bytes above 0x7f would be negative where char is signed, and the test
        // below would refuse them as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f || std::string_view("\"(),:;<>[\\]").find(ch) != std::string_view::npos)
            return false;
    }
    const std::size_t at = email.find('@');
    if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view domain = email.substr(at + 1);
    const std::size_t dot = domain.find('.');
    return dot != std::string_view::npos && dot > 0 && domain.back() != '.';
}

// Wall-clock time, because pass-key expiry is stored in the database and must still make sense
// after a restart.
std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Any other text counts as not public, so a share is opened only by an explicit yes.
int isPublicValue(const Json& request) {
    const std::string text = RequestJson::text(request, "is_public");
    return text == "1" || text == "True" || text == "true" ? 1 : 0;
}

} // namespace

// Only sets paths and reads the environment; the disk is first touched by open.
CloudService::CloudService(const std::filesystem::path& storeDir)
    : databaseFile(storeDir / "cloud.sqlite"), files(storeDir / "files") {
    if (const char* text = std::getenv("VENDREL_HANDSHAKE"))
        handshake = text;
}

// Opens the first connection here so that an unusable database fails the start rather than some
// later request. It drops all existing connections, so no request may be running: a reference
// obtained from store would dangle.
bool CloudService::open() {
    std::error_code ec;
    std::filesystem::create_directories(databaseFile.parent_path(), ec);
    // Accounts, libraries and files are the store owner's alone.
    if (!ec)
        std::filesystem::permissions(databaseFile.parent_path(), std::filesystem::perms::owner_all, ec);
    if (ec)
        return false;
    std::lock_guard lock(mutex);
    connections.clear();
    auto first = std::make_unique<CloudStore>();
    if (!first->open(databaseFile))
        return false;
    connections[std::this_thread::get_id()] = std::move(first);
    files.removeStaleTemporaryFiles();
    return true;
}

// The reference stays usable after the lock is released, since inserting into a std::map does not
// move other entries and only this thread uses this connection. A new thread that is given an
// ended thread's id takes over its connection.
CloudStore& CloudService::store() {
    std::lock_guard lock(mutex);
    std::unique_ptr<CloudStore>& connection = connections[std::this_thread::get_id()];
    if (!connection) {
        connection = std::make_unique<CloudStore>();
        connection->open(databaseFile); // a failure shows as failed statements, answered as such
    }
    return *connection;
}

// An endpoint exists only if it has a row here; any other name gets a 404. The table is built
// once, on first use, which C++ makes thread-safe.
const std::map<std::string, CloudService::Endpoint>& CloudService::endpoints() {
    static const std::map<std::string, Endpoint> table = {
        {"login.php", &CloudService::login},
        {"createAccount.php", &CloudService::createAccount},
        {"passwordRecovery.php", &CloudService::passwordRecovery},
        {"passwordKeyCheck.php", &CloudService::passwordKeyCheck},
        {"passwordUpdate.php", &CloudService::passwordUpdate},
        {"deleteAccount.php", &CloudService::deleteAccount},
        {"dataUpload.php", &CloudService::dataUpload},
        {"dataDownload.php", &CloudService::dataDownload},
        {"getOrCreateGuid.php", &CloudService::getOrCreateGuid},
        {"sharingSet.php", &CloudService::sharingSet},
        {"sharingGet.php", &CloudService::sharingGet},
        {"sharingDelete.php", &CloudService::sharingDelete},
        {"snsPostLog.php", &CloudService::snsPostLog},
    };
    return table;
}

namespace {
// Handlers receive nothing but the JSON, so the address reaches signedIn this way. Being per
// thread, it cannot be mixed up between requests that run at once.
thread_local std::string requestClient; // the client of the request this thread works on
} // namespace

CloudService::Answer CloudService::cloudRequest(const std::string& endpoint, const std::string& jsonField,
                                                const std::string& client) {
    // Must be set before the handler runs, or signedIn would charge failures to this thread's
    // previous client.
    requestClient = client;
    const auto it = endpoints().find(endpoint);
    if (it == endpoints().end())
        return {404, "", "text/plain"};
    const std::optional<Json> request = RequestJson::parseObject(jsonField);
    if (!request)
        return {400, "", "text/plain"};
    // No lock: each worker has its own connection, so a password hash never holds up another request.
    return answer((this->*it->second)(*request));
}

std::optional<CloudStore::Account> CloudService::signedIn(const Json& request) {
    const std::string email = RequestJson::text(request, "email");
    const std::string password = RequestJson::text(request, "password");
    // Refused before the throttles are asked, so a blank or overlong field does not count as a
    // failed sign-in.
    if (email.empty() || password.empty() || password.size() > MAX_PASSWORD_BYTES)
        return std::nullopt;
    const std::string key = accountKey(email), client = "client " + requestClient;
    const std::int64_t time = now();
    if (!accountFailures.allows(key, time) || !clientFailures.allows(client, time))
        return std::nullopt;
    auto account = store().account(key);
    // A recent success with this password skips the slow hash below. The throttles come first, so
    // even a remembered password is refused while the account or client is held back.
    if (account && verifiedPasswords.knows(key, password, account->password, time))
        return account;
    // An unknown address counts as a failure too, under the key that was typed.
    if (!account || !Secrets::matches(password, account->password)) {
        accountFailures.failed(key, time);
        clientFailures.failed(client, time);
        return std::nullopt;
    }
    // Only the account's failures are cleared. The client's keep counting, so signing in to one
    // account does not wipe out its failures on others.
    accountFailures.succeeded(key);
    verifiedPasswords.verified(key, password, account->password, time);
    return account;
}

// ---- account

Json CloudService::login(const Json& request) {
    // A throttled sign-in gets the same -1 as a wrong password.
    return status(signedIn(request) ? 1 : -1);
}

Json CloudService::createAccount(const Json& request) {
    const std::string email = RequestJson::text(request, "email");
    const std::string password = RequestJson::text(request, "password");
    if (!isValidEmail(email))
        return status(4);
    if (!isUsablePassword(password))
        return status(3);
    if (store().account(accountKey(email)))
        return status(2);
    // Two requests for one address may both pass the check above; the table's primary key then
    // lets one insert through and the other gets -1. The address is stored as typed, next to its
    // folded key.
    return status(store().addAccount({accountKey(email), email, Secrets::hash(password), {}}) ? 1 : -1);
}

Json CloudService::passwordRecovery(const Json& request) {
    const std::string email = RequestJson::text(request, "email");
    if (email.empty())
        return status(-1);
    if (!isValidEmail(email))
        return status(4);
    const std::string key = accountKey(email);
    if (!store().account(key))
        return status(3);
    const std::string passkey = Secrets::randomCode(8, "0123456789");
    // Only a hash reaches the database. A repeated request overwrites the earlier key, so just the
    // latest one works, with a fresh hour and no tries used.
    if (!store().setPasskey(key, {Secrets::hash(passkey), now() + PASSKEY_SECONDS, 0}))
        return status(2);
    {
        std::lock_guard lock(mutex);
        mailbox[key] = passkey;
    }
    // By now the key is stored and in the mailbox, so after a 5 it is still valid and passkeyFor
    // still returns it.
    return status(writeMail(email, "Your Vendrel recovery key: " + passkey + "\n") ? 1 : 5);
}

bool CloudService::writeMail(const std::string& to, const std::string& text) const {
    // No mail is sent: each one lands as a file, readable by the store's owner alone, so recovery can be finished.
    std::string name = std::to_string(now()) + "-";
    for (const char c : to)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '@' || c == '.' || c == '-' ? c : '_';
    const std::filesystem::path file = mailFolder() / (name + ".txt");
    if (::mkdir(mailFolder().c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // O_NOFOLLOW refuses a symbolic link in the file's place. With O_TRUNC, a second mail to the
    // same address within one second replaces the first.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::string mail = "To: " + to + "\nSubject: Vendrel password recovery\n\n" + text;
    const bool written = ::write(fd, mail.data(), mail.size()) == ssize_t(mail.size());
    // close comes first in the condition so that the descriptor is released even when the write
    // fell short.
    return ::close(fd) == 0 && written;
}

std::filesystem::path CloudService::mailFolder() const {
    return databaseFile.parent_path() / "mail";
}

// Fills `account` as soon as the address is known, so the caller may use it when the result is 1.
// A right key is not used up here, which lets passwordKeyCheck and then passwordUpdate accept the
// same one.
int CloudService::checkPasskey(const Json& request, std::optional<CloudStore::Account>& account) {
    const std::string email = RequestJson::text(request, "email");
    if (email.empty())
        return -1;
    if (!isValidEmail(email))
        return 4;
    account = store().account(accountKey(email));
    if (!account)
        return 3;
    const auto stored = store().passkey(account->key);
    const std::string typed = RequestJson::text(request, "passkey");
    // A pass key is good for an hour and a few guesses; after that only a new recovery mail helps.
    if (!stored || stored->expires < now() || stored->tries >= PASSKEY_TRIES || typed.empty() ||
        typed.size() > MAX_PASSWORD_BYTES)
        return 2;
    // Only a real mismatch uses up a try; a blank or overlong key was turned away above. Tries 0
    // to 4 allow five wrong guesses, after which even the right key gets 2.
    if (!Secrets::matches(typed, stored->hash)) {
        store().countPasskeyTry(account->key);
        return 2;
    }
    return 1;
}

Json CloudService::passwordKeyCheck(const Json& request) {
    std::optional<CloudStore::Account> account;
    return status(checkPasskey(request, account));
}

Json CloudService::passwordUpdate(const Json& request) {
    std::optional<CloudStore::Account> account;
    const int checked = checkPasskey(request, account);
    if (checked != 1)
        return status(checked);
    const std::string password = RequestJson::text(request, "password");
    // An unusable password shares status 2 with a wrong key, but costs no try and leaves the key
    // valid.
    if (!isUsablePassword(password))
        return status(2);
    if (!store().setPassword(account->key, Secrets::hash(password)))
        return status(2);
    // Cleared only after the new password is saved, so a failed save can be repeated with the same
    // key.
    store().clearPasskey(account->key);
    forgetMail(account->key);
    return status(1);
}

// Checks go from handshake (-3) to address (-2) to password (-1), so a request with a wrong
// handshake learns nothing about accounts.
Json CloudService::deleteAccount(const Json& request) {
    std::string expected;
    {
        std::lock_guard lock(mutex);
        // Copied under the lock so that the slow work below runs without it.
        expected = handshake;
    }
    if (expected.empty() || RequestJson::text(request, "handshake") != expected)
        return status(-3);
    const std::string email = RequestJson::text(request, "email");
    if (email.empty() || !store().account(accountKey(email)))
        return status(-2);
    const auto account = signedIn(request);
    if (!account)
        return status(-1);
    if (!store().deleteAccount(account->key))
        return status(0);
    // The row goes first: once it is gone the guid belongs to no account and the file calls refuse
    // it. `account` is a copy, so its guid is still at hand.
    files.removeAll(account->mediaGuid);
    forgetMail(account->key);
    return status(1);
}

// ---- library copy

Json CloudService::dataUpload(const Json& request) {
    const auto account = signedIn(request);
    if (!account)
        return status(4);
    const auto userdata = request.find("userdata");
    // contains must precede the [] lookup, which needs the key to exist on a const object.
    if (userdata == request.end() || !userdata->is_object() || !userdata->contains("folders") ||
        !(*userdata)["folders"].is_array())
        return status(-5);
    const std::string text = RequestJson::write(*userdata);
    // An identical library is not written again and answers 3. With nothing stored yet the
    // comparison is false, so a first upload is written.
    if (store().userdata(account->key) == text)
        return status(3);
    return status(store().setUserdata(account->key, text) ? 1 : 2);
}

Json CloudService::dataDownload(const Json& request) {
    const auto account = signedIn(request);
    if (!account)
        return status(4);
    const auto text = store().userdata(account->key);
    if (!text)
        return status(0);
    Json result = status(1);
    // With exceptions turned off, text that does not parse yields a discarded value instead of
    // throwing.
    result["userdata"] = Json::parse(*text, nullptr, false);
    return result;
}

// ---- media store id and files

Json CloudService::getOrCreateGuid(const Json& request) {
    // Tested apart from signedIn so that missing fields answer 5 and a failed sign-in 4.
    if (RequestJson::text(request, "email").empty() || RequestJson::text(request, "password").empty())
        return status(5);
    const auto account = signedIn(request);
    if (!account)
        return status(4);
    std::string guid = account->mediaGuid;
    // Made on the first request only; later ones return the stored guid, under which the account's
    // files are kept.
    if (guid.empty()) {
        guid = Secrets::randomHex(16);
        if (!store().setMediaGuid(account->key, guid))
            return status(-1);
    }
    Json result = status(1);
    result["guid"] = guid;
    return result;
}

std::optional<std::filesystem::path> CloudService::receivingFile() {
    return files.stagingFile();
}

CloudService::Answer CloudService::uploadFiles(const std::string& guid, const std::vector<UploadedFile>& uploaded) {
    if (!store().accountOfMediaGuid(guid))
        return answer(status(-1));
    // All or nothing as far as names go: one name that is not a plain file name refuses the upload.
    for (const UploadedFile& file : uploaded) {
        if (!FileStore::isValidName(file.name))
            return answer(status(0));
    }
    // Starts only after every name has passed. If a later file cannot be adopted, those moved
    // before it stay in the store.
    for (const UploadedFile& file : uploaded) {
        if (!files.adopt(guid, file.name, file.received))
            return answer(status(0));
    }
    Json result = status(1);
    result["count"] = std::to_string(uploaded.size());
    return answer(result);
}

CloudService::Answer CloudService::listFiles(const std::string& guid) {
    if (!store().accountOfMediaGuid(guid))
        return answer(status(-1));
    Json result = status(1);
    result["json"] = files.list(guid);
    return answer(result);
}

CloudService::Answer CloudService::storedFile(const std::string& guid, const std::string& name) {
    // An unknown guid and an unknown file give the same 404. The outcome is in the HTTP status
    // because a successful body is the bare file, not JSON.
    const auto bytes = store().accountOfMediaGuid(guid) ? files.get(guid, name) : std::nullopt;
    if (!bytes)
        return {404, "", "text/plain"};
    return {200, *bytes, "application/octet-stream"};
}

// ---- folder sharing

std::string CloudService::newShareCode() {
    for (;;) {
        std::string code = Secrets::randomCode(SHARE_CODE_LENGTH, SHARE_CODE_ALPHABET);
        if (!store().share(code))
            return code;
    }
}

Json CloudService::sharingSet(const Json& request) {
    const auto account = signedIn(request);
    if (!account)
        return status(-5);
    const auto content = request.find("content");
    if (content == request.end() || !content->is_object())
        return status(-4);
    CloudStore::Share share{RequestJson::text(request, "share_code"), account->key, isPublicValue(request),
                            RequestJson::write(*content)};
    // A request without a code finds nothing here and so becomes an insert.
    const auto existing = store().share(share.code);
    if (existing && existing->owner != account->key)
        return status(-1); // someone else's code: never overwritten
    // A code the service no longer knows (withdrawn elsewhere) is published afresh under a new code.
    const bool update = existing.has_value();
    if (!update)
        share.code = newShareCode();
    if (!store().putShare(share))
        return status(-1);
    Json result = status(1);
    result["type"] = update ? "update" : "insert";
    result["shareCode"] = share.code;
    result["is_public"] = std::to_string(share.isPublic);
    return result;
}

Json CloudService::sharingGet(const Json& request) {
    const auto share = store().share(RequestJson::text(request, "share_code"));
    if (!share)
        return status(0);
    // A public share is returned without any sign-in.
    if (!share->isPublic) {
        // A share that is not public is still open to its owner.
        const auto account = signedIn(request);
        if (!account || account->key != share->owner)
            return status(-1);
    }
    Json result = status(1);
    result["content"] = Json::parse(share->content, nullptr, false);
    return result;
}

Json CloudService::sharingDelete(const Json& request) {
    const auto account = signedIn(request);
    if (!account)
        return status(4);
    const auto share = store().share(RequestJson::text(request, "share_code"));
    // Someone else's code answers 0, just like one that does not exist.
    if (!share || share->owner != account->key)
        return status(0);
    return status(store().deleteShare(share->code) ? 1 : -1);
}

// ---- post log

Json CloudService::snsPostLog(const Json& request) {
    const std::string guid = RequestJson::text(request, "snsGuid");
    const std::string mobile = RequestJson::text(request, "mplat");
    const std::string sns = RequestJson::text(request, "splat");
    // The guid is required, while the two platform fields may be empty. The limits count bytes.
    if (guid.empty() || guid.size() > 64 || mobile.size() > 8 || sns.size() > 8)
        return status(0);
    return status(store().addPostLog(guid, mobile, sns) ? 1 : -1);
}

void CloudService::forgetMail(const std::string& key) {
    std::lock_guard lock(mutex);
    mailbox.erase(key);
}

// The mailbox lives in memory, so after a restart this returns an empty string even for a key that
// is still valid in the database.
std::string CloudService::passkeyFor(const std::string& email) const {
    std::lock_guard lock(mutex);
    const auto it = mailbox.find(accountKey(email));
    return it == mailbox.end() ? std::string() : it->second;
}

void CloudService::setHandshake(std::string text) {
    std::lock_guard lock(mutex);
    handshake = std::move(text);
}

// The calling thread gets a connection of its own here, like any worker.
std::vector<std::string> CloudService::postLog() {
    return store().postLog();
}

} // namespace vendrel::cloudserver
