// CloudPush: the one client of the web service: the request routine, the account and the library sync.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cloud/CloudPushImages.h"
#include "model/SaveData.h"
#include "platform/net/HttpRequest.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/text/Json.h"
#include "ui/messages/Popup.h"

namespace vendrel {

class ActionTimestamp;
struct CloudAnswer;

class CloudPush : public plat::Component {
public:
    using Handler = std::function<void(const plat::HttpRequest&)>;
    using EventHandler = plat::Event<bool>;

    enum class RequestType { Upload = 1, Download = 2 };
    enum class LoginStatus { SUCCESS = 1, FAILED = -1 };
    enum class CreationStatus {
        SUCCESS = 1,
        NONEXECUTE = 0,
        FAILED = -1,
        EXISTS = 2,
        SHORT_PASSWORD = 3,
        INVALID_EMAIL = 4
    };
    enum class RecoveryStatus {
        SUCCESS = 1,
        NO_EMAIL = -1,
        FAILED_WRITE = 2,
        NO_USER = 3,
        INVALID_EMAIL = 4,
        EMAIL_SEND_FAILED = 5
    };
    enum class DeletionStatus { SUCCESS = 1, NONEXECUTE = 0, FAILED = -1, NO_USER = -2, INVALID_HANDSHAKE = -3 };
    enum class UploadStatus {
        SUCCESS = 1,
        FAILED_WRITE = 2,
        NO_CHANGE = 3,
        NO_USER = 4,
        NETWORK_ERROR = -1,
        INVALID_DATA = -5
    };
    enum class DownloadStatus { SUCCESS = 1, NO_USER = 4, NETWORK_ERROR = -1, NO_DATA = 0 };

    static inline CloudPush* instance = nullptr;
    // The service's base address, ending in "/"; empty when none is set, and then every request fails as
    // unreachable.
    static inline std::string APP_URL;
    // Sets APP_URL, with a "/" added when missing; false (and APP_URL unchanged) for an address that may not be
    // asked: anything but https, or plain http to another machine.
    static bool setServiceAddress(std::string url);
    // The text the account deletion proves itself with; it must match the service's. A setting of the build
    // (VENDREL_HANDSHAKE), so it is never part of the code; tests may set another.
    static std::string handshake;

    // Scene values.
    plat::Ref<Popup> connectingPopup; // shown while a request runs; each answer closes it
    plat::Ref<Popup> rusurePopup;     // asks before an upload or an overwrite by a download
    plat::Ref<ActionTimestamp> uploadTimestampScript, downloadTimestampScript;
    bool showRequestLogs = false; // logs each request's address and body, secrets masked

    std::string receivedData; // a downloaded library, waiting for the user's yes
    RequestType requestType = RequestType::Upload;
    std::string guid; // the account's media store id, set before every media transfer

    EventHandler ACCOUNT_CREATION, ACCOUNT_LOGIN, ACCOUNT_RECOVERY, ACCOUNT_PASSKEY_CONFIRMED, ACCOUNT_UPDATE,
        ACCOUNT_DELETION;

    // Sends `json` in the app's JSON text form as the form field "json" of a POST to `url` (with a fresh "?t="
    // query). When the request ends, `onSuccess` runs for a whole answer with a 2xx status, `onError` for anything
    // else (unreachable, cut short, too large, or any other HTTP status, whatever its body says); exactly one of
    // them, once, on the main thread. Start the routine on the component whose life it should share.
    plat::Routine sendPostRequest(std::string url, plat::Json json, Handler onSuccess, Handler onError);
    // What the request log shows of a body: the secrets' values replaced.
    static std::string maskedForLog(const plat::Json& json);

    // The signed-in account: the e-mail as typed, and the password's credential form.
    const std::string& email() const { return email_; }
    const std::string& password() const { return password_; }
    bool hasCredentials() const { return hasEmail() && hasPassword(); }
    bool hasEmail() const { return !email_.empty(); }
    bool hasPassword() const { return !password_.empty(); }
    void removeCredentials();
    // The credential form of a password: MD5 of its characters as ASCII bytes (anything else counts as "?"),
    // as 32 upper-case hexadecimal digits.
    static std::string getMD5Hash(std::string_view input);

    // Account requests; each shows the connecting popup and answers through the account events.
    void login(const std::string& email, const std::string& password);
    void createAccount(const std::string& email, const std::string& password);
    void requestPasswordRecovery(const std::string& email);
    void requestPasswordKeyCheck(const std::string& email, const std::string& passkey);
    void requestPasswordUpdate(const std::string& email, const std::string& passkey, const std::string& newPassword);
    // `pass` is the credential form of the password typed to confirm the deletion.
    void deleteAccount(const std::string& pass);

    static std::string getMessage(int creationStatus);
    static std::string getConnectionErrorMessage();
    static std::string getUnableToDownloadMessage();
    // The message of a request that got no usable answer: no service set, an HTTP error status, or else
    // `connectionErrorKey` (the service could not be reached).
    static std::string_view failureKey(const plat::HttpRequest& request, std::string_view connectionErrorKey);
    // Whether the service can tell the password apart from others: its digest keeps only ASCII characters.
    static bool isAsciiPassword(std::string_view password);

    // Library sync.
    void showUploadConfirmation();
    void showDownloadConfirmation();
    void downloadData();
    void onConfirmation();
    void uploadData();
    void overWriteData();

protected:
    void awake() override;
    void onDestroy() override;

private:
    // Posts `body` to the endpoint ("cloudpush/Vendrel/<endpoint>.php") and shows the connecting popup. The answer
    // closes the popup; an unreachable service or an answer that is no object shows `connectionErrorKey`, an HTTP
    // error status "serviceError", no service address at all "noSyncService", an object without "status" shows
    // `noStatusKey` (nothing when empty), and a status goes to `onStatus`.
    void post(std::string_view endpoint, plat::Json body, std::string connectionErrorKey,
              std::function<void(CloudAnswer&)> onStatus, std::string noStatusKey = {});
    using StatusHandler = std::function<void(CloudAnswer&)>;
    // The form body of a request to `address` ("json=" and the encoded text), logged when the log is on.
    std::string formFor(const std::string& address, const plat::Json& json) const;
    // Sends a form body already made ("json=" and the encoded text) to the full address and hands the answer over.
    plat::Routine sendForm(std::string address, std::string form, Handler onSuccess, Handler onError);
    // The routine of `post` with its body made: the answer is read off the main thread (a library may be large),
    // then closes the popup and goes by the answer-reading steps.
    plat::Routine ask(std::string address, std::string form, std::string connectionErrorKey, StatusHandler onStatus,
                      std::string noStatusKey);
    // The library's upload: its body is made off the main thread, then sent as `post` sends.
    plat::Routine upload(std::string key);
    void loadCredentials();
    void storeCredentials(const std::string& email, const std::string& passwordHash);
    void onUploadAnswer(const CloudAnswer& answer);
    void onDownloadAnswer(CloudAnswer& answer);
    // Makes the text and the tree of a downloaded library off the main thread, then asks before it replaces the
    // library.
    plat::Routine receive(plat::JsonDocument answer);
    // The tree of a library object with a "folders" array, with the writer's copy of it; none for anything else.
    static std::optional<SaveData::ReadLibrary> readIfLibrary(const plat::JsonValue& library);
    // Replaces the library with a downloaded one (its tree, or else `text` read): off the main thread, a backup copy
    // of the stored library (listed with the daily ones); then, on it, the tree taken and saved, and the media sync.
    plat::Routine overwrite(std::optional<SaveData::ReadLibrary> library, std::string text);
    // Frees a library on a worker: a large one takes long.
    plat::Routine freeAside(std::optional<SaveData::ReadLibrary> library);
    // The photos and recordings follow the library; the media sync's last message is the one the user sees.
    void startMediaSync(CloudPushImages::Mode mode);

    std::string email_, password_;
    // The tree of the answer that `receivedData` was taken from, built while the user is asked.
    std::optional<SaveData::ReadLibrary> receivedLibrary_;
};

} // namespace vendrel
