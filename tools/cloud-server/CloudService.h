// What the test web service does for each endpoint, apart from HTTP: accounts, the library copy, media store ids
// and files, shared folders and the post log. Safe to call from several threads at once.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/cloud-server/CloudStore.h"
#include "tools/cloud-server/FileStore.h"
#include "tools/cloud-server/RequestJson.h"
#include "tools/cloud-server/SignInCache.h"
#include "tools/cloud-server/Throttle.h"

namespace vendrel::cloudserver {

class CloudService {
public:
    struct Answer {
        int httpStatus = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    struct UploadedFile {
        std::string name;
        std::filesystem::path received; // from receivingFile, written whole
    };

    explicit CloudService(const std::filesystem::path& storeDir);
    bool open();

    // A cloud request: the endpoint's file name ("login.php"), the text of its "json" form field, and the address
    // of the client that sent it.
    Answer cloudRequest(const std::string& endpoint, const std::string& jsonField, const std::string& client = {});
    // Where an uploaded file is written as it arrives; nullopt when none can be made.
    std::optional<std::filesystem::path> receivingFile();
    // Moves the received files to their names in the store; received files it does not take stay where they are.
    Answer uploadFiles(const std::string& guid, const std::vector<UploadedFile>& files);
    Answer listFiles(const std::string& guid);
    Answer storedFile(const std::string& guid, const std::string& name);

    std::string passkeyFor(const std::string& email) const;
    // Where the mails that would be sent (the recovery keys) are written, one file each.
    std::filesystem::path mailFolder() const;
    void setHandshake(std::string text);
    std::vector<std::string> postLog();

private:
    using Endpoint = Json (CloudService::*)(const Json&);
    static const std::map<std::string, Endpoint>& endpoints();

    Json login(const Json& request);
    Json createAccount(const Json& request);
    Json passwordRecovery(const Json& request);
    Json passwordKeyCheck(const Json& request);
    Json passwordUpdate(const Json& request);
    Json deleteAccount(const Json& request);
    Json dataUpload(const Json& request);
    Json dataDownload(const Json& request);
    Json getOrCreateGuid(const Json& request);
    Json sharingSet(const Json& request);
    Json sharingGet(const Json& request);
    Json sharingDelete(const Json& request);
    Json snsPostLog(const Json& request);

    // The account whose e-mail and password the request carries; nullopt when either is wrong or missing, or when
    // the account or the client failed too often lately (then the password is not even checked).
    std::optional<CloudStore::Account> signedIn(const Json& request);
    // The pass-key checks shared by the key check and the password update: 1 when the key is right, else the status.
    int checkPasskey(const Json& request, std::optional<CloudStore::Account>& account);
    std::string newShareCode();
    bool writeMail(const std::string& to, const std::string& text) const;

    // This thread's connection to the database, opened at its first use (SQLite in WAL mode lets them read at once).
    CloudStore& store();
    void forgetMail(const std::string& key);

    mutable std::mutex mutex; // guards the connections, the mailbox and the handshake, never a request's work
    std::filesystem::path databaseFile;
    std::map<std::thread::id, std::unique_ptr<CloudStore>> connections;
    FileStore files;
    std::map<std::string, std::string> mailbox; // account key -> the last pass key "mailed"
    std::string handshake;
    Throttle accountFailures{10, 300}, clientFailures{50, 300}; // failed sign-ins in five minutes
    SignInCache verifiedPasswords{60}; // a minute, so the slow hash is not paid by every request of a sync
};

} // namespace vendrel::cloudserver
