// CloudPush: the request routine, the account requests with their answers, and the library upload and download.
#include "cloud/CloudPush.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <future>
#include <random>
#include <utility>
#include <vector>

#include "cloud/AccountPanel.h"
#include "cloud/ActionTimestamp.h"
#include "cloud/CloudAnswer.h"
#include "cloud/CloudMessage.h"
#include "cloud/CloudPushImages.h"
#include "model/BackupManager.h"
#include "model/SaveData.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Background.h"
#include "platform/scene/Clock.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Guard.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/CredentialStore.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Preferences.h"
#include "platform/store/SaveStore.h"
#include "platform/text/Md5.h"
#include "platform/text/Unicode.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {

namespace {

constexpr std::string_view EMAIL_KEY = "email", PASSWORD_KEY = "password";

// A fresh value for the "?t=" query, so no cache on the way answers a request with an older answer.
std::string cacheBreaker() {
    // The generator is seeded once per run and then advances with each call; a value of 0.5
    // becomes the text "0.5" and the address ends in "?t=0.5". to_chars writes a "." in any
    // locale, so the query does not depend on the user's language.
    static std::mt19937 generator{std::random_device{}()};
    const float value = std::uniform_real_distribution<float>(0.f, 1.f)(generator);
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

void closePopup(const plat::Ref<Popup>& popup) {
    if (Popup* p = popup.get())
        p->close();
}

void showPopup(const plat::Ref<Popup>& popup) {
    if (Popup* p = popup.get())
        p->show();
}

} // namespace

void CloudPush::awake() {
    instance = this;
    loadCredentials();
    if (Popup* popup = rusurePopup.get())
        popup->ON_CONFIRM.subscribe(this, &CloudPush::onConfirmation);
}

void CloudPush::onDestroy() {
    if (Popup* popup = rusurePopup.get())
        popup->ON_CONFIRM.unsubscribe(this, &CloudPush::onConfirmation);
    // Another CloudPush may have taken over instance since this one awoke; only the current holder
    // clears it.
    if (instance == this)
        instance = nullptr;
}

std::string CloudPush::handshake = VENDREL_HANDSHAKE;

bool CloudPush::setServiceAddress(std::string url) {
    // The slash comes first because endpoint paths are appended to APP_URL without a separator,
    // and the check then sees the address exactly as it will be stored.
    if (!url.ends_with('/'))
        url += '/';
    if (!plat::HttpClient::isAllowedAddress(url))
        return false;
    APP_URL = std::move(url);
    return true;
}

// ---- the request routine

std::string CloudPush::maskedForLog(const plat::Json& json) {
    static constexpr std::array<std::string_view, 5> secrets{"password", "passkey", "handshake", "guid", "snsGuid"};
    // Works on a copy, so the body that is sent keeps its real values. A missing or empty secret
    // is left as it is, which lets the log show that a value was not there.
    plat::Json masked = json;
    for (std::string_view key : secrets)
        if (!masked[key].text().empty())
            masked.set(key, "********");
    return masked.dump();
}

plat::Routine CloudPush::sendPostRequest(std::string url, plat::Json json, Handler onSuccess, Handler onError) {
    const std::string address = url + "?t=" + cacheBreaker();
    std::string form = formFor(address, json);
    json = plat::Json(); // a whole library need not stay in memory twice while the answer is awaited
    co_await sendForm(address, std::move(form), std::move(onSuccess), std::move(onError));
}

std::string CloudPush::formFor(const std::string& address, const plat::Json& json) const {
    if (showRequestLogs)
        plat::Log::info("web request " + address + " " + maskedForLog(json));
    return "json=" + plat::HttpClient::escape(json.dump());
}

plat::Routine CloudPush::sendForm(std::string address, std::string form, Handler onSuccess, Handler onError) {
    const auto request = plat::HttpClient::postEncodedForm(address, std::move(form));
    co_await *request;
    const Handler& handler = request->result() == plat::HttpRequest::Result::Success ? onSuccess : onError;
    if (handler)
        plat::guarded(this, "a web answer", [&] { handler(*request); });
}

void CloudPush::post(std::string_view endpoint, plat::Json body, std::string connectionErrorKey, StatusHandler onStatus,
                     std::string noStatusKey) {
    const std::string address = APP_URL + "cloudpush/Vendrel/" + std::string(endpoint) + ".php?t=" + cacheBreaker();
    startRoutine(ask(address, formFor(address, body), std::move(connectionErrorKey), std::move(onStatus),
                     std::move(noStatusKey)));
    showPopup(connectingPopup);
}

plat::Routine CloudPush::ask(std::string address, std::string form, std::string connectionErrorKey,
                             StatusHandler onStatus, std::string noStatusKey) {
    const auto request = plat::HttpClient::postEncodedForm(address, std::move(form));
    co_await *request;
    if (request->result() != plat::HttpRequest::Result::Success) {
        closePopup(connectingPopup);
        CloudMessage::show(failureKey(*request, connectionErrorKey));
        co_return;
    }
    plat::Background<CloudAnswer> read(
        [body = request->takeBody()]() mutable { return CloudAnswer::read(std::move(body)); });
    co_await read;
    CloudAnswer answer = read.take();
    closePopup(connectingPopup);
    if (answer.kind == CloudAnswer::Kind::NoObject)
        CloudMessage::show(connectionErrorKey);
    else if (answer.kind == CloudAnswer::Kind::NoStatus)
        CloudMessage::show(noStatusKey);
    else
        plat::guarded(this, "a web answer", [&] { onStatus(answer); });
}

std::string_view CloudPush::failureKey(const plat::HttpRequest& request, std::string_view connectionErrorKey) {
    if (APP_URL.empty())
        return "noSyncService";
    if (request.result() == plat::HttpRequest::Result::ProtocolError)
        return "serviceError";
    return connectionErrorKey;
}

std::string CloudPush::getConnectionErrorMessage() {
    return LocalisationData::get("networkError");
}

std::string CloudPush::getUnableToDownloadMessage() {
    return LocalisationData::get("couldNotDownload");
}

// ---- the credential

std::string CloudPush::getMD5Hash(std::string_view input) {
    // Each character outside ASCII counts as one "?" byte.
    std::string ascii;
    // One character is at least one byte of UTF-8, so the input's size is enough room. "é1" has
    // three bytes but two characters, and is hashed as "?1".
    ascii.reserve(input.size());
    plat::Unicode::forEachCodePoint(
        input, [&ascii](char32_t c, std::size_t, std::size_t) { ascii += c < 0x80 ? char(c) : '?'; });
    // Login sends this form and the credential store keeps it, so a change to the mapping or to
    // the letter case would no longer match hashes kept earlier.
    return plat::Md5::upperHex(ascii);
}

bool CloudPush::isAsciiPassword(std::string_view password) {
    return std::all_of(password.begin(), password.end(), [](char c) { return (unsigned char)c < 0x80; });
}

void CloudPush::loadCredentials() {
    // An older install kept the pair among the preferences; it moves to the credential store once.
    const bool inStore = plat::CredentialStore::get(EMAIL_KEY) || plat::CredentialStore::get(PASSWORD_KEY);
    // One stored entry is enough to skip the move, so an old pair does not overwrite a newer one.
    // The preferences are deleted after both writes succeed. If the first write works and the
    // second fails, the half pair is removed further down, inStore is false at the next start, and
    // the move is tried again from the untouched preferences.
    if (!inStore && plat::Preferences::hasKey(EMAIL_KEY) && plat::Preferences::hasKey(PASSWORD_KEY)) {
        if (plat::CredentialStore::set(EMAIL_KEY, plat::Preferences::getString(EMAIL_KEY)) &&
            plat::CredentialStore::set(PASSWORD_KEY, plat::Preferences::getString(PASSWORD_KEY))) {
            plat::Preferences::deleteKey(EMAIL_KEY);
            plat::Preferences::deleteKey(PASSWORD_KEY);
            plat::Preferences::flush();
        }
    }
    const auto email = plat::CredentialStore::get(EMAIL_KEY);
    const auto password = plat::CredentialStore::get(PASSWORD_KEY);
    if (email && password && !email->empty() && !password->empty()) {
        email_ = *email;
        password_ = *password;
    } else {
        removeCredentials(); // half a pair never counts as signed in
    }
}

void CloudPush::storeCredentials(const std::string& email, const std::string& passwordHash) {
    // The members are set first, so the user is signed in for this run even if the store refuses
    // the pair. When the e-mail cannot be written, the password is not tried.
    email_ = email;
    password_ = passwordHash;
    if (!plat::CredentialStore::set(EMAIL_KEY, email) || !plat::CredentialStore::set(PASSWORD_KEY, passwordHash))
        plat::Log::warning("the account could not be kept for the next start");
}

void CloudPush::removeCredentials() {
    email_.clear();
    password_.clear();
    plat::CredentialStore::remove(EMAIL_KEY);
    plat::CredentialStore::remove(PASSWORD_KEY);
}

// ---- account requests

void CloudPush::login(const std::string& email, const std::string& password) {
    // The lambda captures the hash and not the typed password, so this request does not hold the
    // plain text while it waits.
    const std::string hash = getMD5Hash(password);
    post("login", plat::Json::object().set("email", email).set("password", hash), "networkError",
         [this, email, hash](const CloudAnswer& answer) {
             if (answer.status == int(LoginStatus::SUCCESS)) {
                 storeCredentials(email, hash);
                 ACCOUNT_LOGIN.raise(true);
                 return;
             }
             // Only a definite refusal clears the stored pair. Any other failing status raises
             // ACCOUNT_LOGIN with false, without a message, and leaves the pair alone.
             if (answer.status == int(LoginStatus::FAILED)) {
                 removeCredentials();
                 CloudMessage::show("couldNotLogin");
             }
             ACCOUNT_LOGIN.raise(false);
         });
}

std::string CloudPush::getMessage(int creationStatus) {
    // Any integer from the service may be cast here, since this enum class can hold every int.
    // SUCCESS and unknown values, 7 for example, reach default and give an empty text.
    switch (CreationStatus(creationStatus)) {
    case CreationStatus::NONEXECUTE:
    case CreationStatus::FAILED:
        return LocalisationData::get("couldNotDownloadData");
    case CreationStatus::EXISTS:
        return LocalisationData::get("emailAlreadyExists");
    case CreationStatus::SHORT_PASSWORD:
        return LocalisationData::get("notEnoughPasswordLetters");
    case CreationStatus::INVALID_EMAIL:
        return LocalisationData::get("notValidEmail");
    default:
        return {};
    }
}

void CloudPush::createAccount(const std::string& email, const std::string& password) {
    if (!isAsciiPassword(password)) {
        CloudMessage::show("passwordNotAscii"); // the service's digest could not tell it from others
        return;
    }
    const std::string hash = getMD5Hash(password);
    post("createAccount", plat::Json::object().set("email", email).set("password", hash), "couldNotDownload",
         [this, email, hash](const CloudAnswer& answer) {
             if (answer.status == int(CreationStatus::SUCCESS)) {
                 storeCredentials(email, hash);
                 ACCOUNT_CREATION.raise(true);
                 return;
             }
             CloudMessage::showText(getMessage(answer.status));
             removeCredentials();
             ACCOUNT_CREATION.raise(false);
         });
}

namespace {

// The messages of the three recovery steps for the statuses they share; 1 is success and is not listed.
std::string recoveryMessage(int status, std::string_view invalidKeyMessage) {
    // The results are localisation keys for CloudMessage::show, not texts; the empty default shows
    // nothing. Status 2 depends on the step: the recovery request passes "generalError", while the
    // key check and the update pass "invalidPasskey".
    switch (status) {
    case 2:
        return std::string(invalidKeyMessage);
    case 3:
        return "notRegisteredEmail";
    case 4:
        return "notValidEmail";
    case -1:
        return "enterEmail";
    default:
        return {};
    }
}

} // namespace

void CloudPush::requestPasswordRecovery(const std::string& email) {
    // EMAIL_SEND_FAILED (5) is handled here because recoveryMessage has no entry for it.
    // ACCOUNT_RECOVERY is raised on success alone; a failure raises no event.
    post("passwordRecovery", plat::Json::object().set("email", email), "networkError",
         [this](const CloudAnswer& answer) {
             if (answer.status == int(RecoveryStatus::SUCCESS))
                 ACCOUNT_RECOVERY.raise(true);
             else if (answer.status == int(RecoveryStatus::EMAIL_SEND_FAILED))
                 CloudMessage::show("generalError");
             else
                 CloudMessage::show(recoveryMessage(answer.status, "generalError"));
         });
}

void CloudPush::requestPasswordKeyCheck(const std::string& email, const std::string& passkey) {
    post("passwordKeyCheck", plat::Json::object().set("email", email).set("passkey", passkey), "couldNotDownload",
         [this](const CloudAnswer& answer) {
             if (answer.status == int(RecoveryStatus::SUCCESS))
                 ACCOUNT_PASSKEY_CONFIRMED.raise(true);
             else
                 CloudMessage::show(recoveryMessage(answer.status, "invalidPasskey"));
         });
}

void CloudPush::requestPasswordUpdate(const std::string& email, const std::string& passkey,
                                      const std::string& newPassword) {
    if (!isAsciiPassword(newPassword)) {
        CloudMessage::show("passwordNotAscii");
        return;
    }
    plat::Json body = plat::Json::object();
    body.set("email", email).set("passkey", passkey).set("password", getMD5Hash(newPassword));
    post("passwordUpdate", body, "couldNotDownload", [this](const CloudAnswer& answer) {
        if (answer.status == int(RecoveryStatus::SUCCESS))
            ACCOUNT_UPDATE.raise(true);
        else
            CloudMessage::show(recoveryMessage(answer.status, "invalidPasskey"));
    });
}

void CloudPush::deleteAccount(const std::string& pass) {
    plat::Json body = plat::Json::object();
    // pass is already hashed and goes out unchanged; running it through getMD5Hash again would
    // give a different value from the one login sends.
    body.set("email", email_).set("password", pass).set("handshake", handshake);
    post("deleteAccount", body, "networkError", [this](const CloudAnswer& answer) {
        if (answer.status == int(DeletionStatus::SUCCESS)) {
            CloudMessage::show("accountIsDeleted");
            plat::GameObject* core = gameObject().scene().find("core");
            // The sign-out goes through the AccountPanel of the "core" object when there is one;
            // without it the pair is removed here, so a deleted account does not remain signed in.
            if (AccountPanel* panel = core ? core->get<AccountPanel>() : nullptr)
                panel->onSignOut();
            else
                removeCredentials();
        } else {
            CloudMessage::show("checkPassword");
        }
        ACCOUNT_DELETION.raise(false);
    });
}

// ---- library upload and download

void CloudPush::showUploadConfirmation() {
    // Both confirmations share one popup and one ON_CONFIRM handler, so requestType is what tells
    // onConfirmation which action was agreed to. It is set before the popup appears.
    requestType = RequestType::Upload;
    if (Popup* popup = rusurePopup.get()) {
        popup->setTitle(LocalisationData::get("ui_upload"));
        popup->setMessage(LocalisationData::get("upload?"));
        popup->show();
    }
}

void CloudPush::showDownloadConfirmation() {
    requestType = RequestType::Download;
    if (Popup* popup = rusurePopup.get()) {
        popup->setTitle(LocalisationData::get("ui_download"));
        popup->setMessage(LocalisationData::get("overWrite?"));
        popup->show();
    }
}

void CloudPush::onConfirmation() {
    if (requestType == RequestType::Download)
        overWriteData();
    else
        uploadData();
    receivedData.clear();
    if (receivedLibrary_) // not used by an upload
        startRoutine(freeAside(std::exchange(receivedLibrary_, std::nullopt)));
}

void CloudPush::uploadData() {
    const std::string_view key = SaveData::instance ? SaveData::instance->libraryKey() : SaveData::LIBRARY_KEY;
    if (!plat::SaveStore::exists(key))
        return;
    showPopup(connectingPopup);
    startRoutine(upload(std::string(key)));
}

plat::Routine CloudPush::upload(std::string key) {
    struct Made {
        std::string form, log; // no form: nothing readable to send
    };
    // Loading a large library, reading it and making its body take long; the frames go on meanwhile.
    plat::Background<Made> made([key = std::move(key), email = email_, password = password_,
                                 logs = showRequestLogs]() mutable {
        std::optional<plat::JsonDocument> library = plat::JsonDocument::parse(plat::SaveStore::load(key).value_or(""));
        if (!library || !library->root().isObject())
            return Made{};
        plat::Json body = plat::Json::object();
        body.set("email", email).set("password", password).set("userdata", plat::Json::frozen(library->root()));
        return Made{"json=" + plat::HttpClient::escape(body.dump()), logs ? maskedForLog(body) : ""};
    });
    co_await made;
    Made body = made.take();
    if (body.form.empty()) {
        closePopup(connectingPopup);
        CloudMessage::show("uploadError"); // the stored document stays as it is
        co_return;
    }
    const std::string address = APP_URL + "cloudpush/Vendrel/dataUpload.php?t=" + cacheBreaker();
    if (showRequestLogs)
        plat::Log::info("web request " + address + " " + body.log);
    co_await ask(
        address, std::move(body.form), "networkError", [this](const CloudAnswer& answer) { onUploadAnswer(answer); },
        "networkError");
}

void CloudPush::onUploadAnswer(const CloudAnswer& answer) {
    // There is no default: an unknown status ends without a message. Only SUCCESS records the time
    // and goes on to the media files; NO_CHANGE leaves the old time in the label.
    switch (UploadStatus(answer.status)) {
    case UploadStatus::SUCCESS:
        if (ActionTimestamp* stamp = uploadTimestampScript.get())
            stamp->recordTimestamp();
        startMediaSync(CloudPushImages::Mode::Upload);
        break;
    case UploadStatus::FAILED_WRITE:
    case UploadStatus::INVALID_DATA:
        CloudMessage::show("uploadError");
        break;
    case UploadStatus::NO_CHANGE:
        CloudMessage::show("alreadyUploaded");
        break;
    case UploadStatus::NO_USER:
        CloudMessage::show("relogin");
        break;
    case UploadStatus::NETWORK_ERROR:
        CloudMessage::show("networkError");
        break;
    }
}

void CloudPush::downloadData() {
    post("dataDownload", plat::Json::object().set("email", email_).set("password", password_), "networkError",
         [this](CloudAnswer& answer) { onDownloadAnswer(answer); });
}

void CloudPush::onDownloadAnswer(CloudAnswer& answer) {
    switch (DownloadStatus(answer.status)) {
    case DownloadStatus::NO_DATA:
        CloudMessage::show("nodata");
        break;
    case DownloadStatus::SUCCESS:
        if (!rusurePopup || !answer.document) {
            CloudMessage::show("couldNotDownload");
            break;
        }
        startRoutine(receive(std::move(*answer.document)));
        break;
    case DownloadStatus::NO_USER:
        CloudMessage::show("relogin");
        break;
    case DownloadStatus::NETWORK_ERROR:
        CloudMessage::show("networkError");
        break;
    }
}

plat::Routine CloudPush::receive(plat::JsonDocument answer) {
    struct Received {
        std::string text;                             // of its "userdata"; empty when it has none
        std::optional<SaveData::ReadLibrary> library; // its tree, when it is a library
    };
    showPopup(connectingPopup); // the text of a large library takes a while to make
    // The tree is built beside the text, while the user is asked, so a yes need only take it.
    plat::Background<Received> made([answer = std::move(answer)]() mutable {
        const plat::JsonDocument document = std::move(answer); // so it is freed here, not on the main thread
        const plat::JsonValue userdata = document.root()["userdata"];
        if (userdata.isMissing())
            return Received{};
        auto tree = std::async(std::launch::async, [userdata] { return readIfLibrary(userdata); });
        std::string text = plat::Json::frozen(userdata).dump();
        return Received{std::move(text), tree.get()};
    });
    co_await made;
    Received received = made.take();
    closePopup(connectingPopup);
    if (received.text.empty()) {
        CloudMessage::show("couldNotDownload");
        co_return;
    }
    receivedData = std::move(received.text);
    if (receivedLibrary_) // of an earlier answer the user did not take
        startRoutine(freeAside(std::exchange(receivedLibrary_, std::nullopt)));
    receivedLibrary_ = std::move(received.library);
    showDownloadConfirmation();
}

std::optional<SaveData::ReadLibrary> CloudPush::readIfLibrary(const plat::JsonValue& library) {
    if (!library.isObject() || !library["folders"].isArray())
        return std::nullopt;
    SaveData::ReadLibrary read = SaveData::readLibrary(library);
    read.copyForSaving();
    return read;
}

void CloudPush::overWriteData() {
    if (receivedData.empty() || !SaveData::instance) {
        CloudMessage::show("couldNotDownloadData");
        return;
    }
    SaveData::instance->finishSaving(); // the backup copy is of the library as the user last saw it
    showPopup(connectingPopup);
    // The tree of the answer it came with is built already; a text set otherwise is read with the backup.
    const bool fromAnswer = receivedLibrary_.has_value();
    startRoutine(overwrite(std::exchange(receivedLibrary_, std::nullopt), fromAnswer ? std::string() : receivedData));
}

plat::Routine CloudPush::overwrite(std::optional<SaveData::ReadLibrary> library, std::string text) {
    struct Replacement {
        std::optional<SaveData::ReadLibrary> library; // none: not a library object with a "folders" array
        std::vector<std::string> backupLog;
    };
    // As many as the daily backups keep; the copy is the newest, so it stays until five newer ones exist.
    constexpr std::size_t kept = 5;
    const std::optional<std::filesystem::path> file = plat::SaveStore::pathOf(SaveData::instance->libraryKey());
    const std::string backupName = BackupManager::fileNameFor(plat::Clock::current().localCivilNow());
    // Copying the library it replaces (and reading a text) take long; the frames go on.
    plat::Background<Replacement> made([library = std::move(library), text = std::move(text), file, backupName,
                                        folder = plat::DataFolder::path()]() mutable {
        Replacement replacement;
        if (library) {
            replacement.library = std::move(library);
        } else if (std::optional<plat::JsonDocument> read = plat::JsonDocument::parse(std::move(text))) {
            replacement.library = readIfLibrary(read->root());
        }
        if (replacement.library && file)
            replacement.backupLog = BackupManager::run(folder, *file, backupName, kept).log;
        return replacement;
    });
    co_await made;
    Replacement replacement = made.take();
    for (const std::string& line : replacement.backupLog)
        plat::Log::warning(line);
    if (!replacement.library || !SaveData::instance) {
        closePopup(connectingPopup);
        CloudMessage::show("couldNotDownloadData");
        co_return;
    }
    SaveData::ReadLibrary replaced = SaveData::instance->takeLibraryAndSave(std::move(*replacement.library));
    if (ActionTimestamp* stamp = downloadTimestampScript.get())
        stamp->recordTimestamp();
    startMediaSync(CloudPushImages::Mode::Download);
    co_await freeAside(std::move(replaced));
}

plat::Routine CloudPush::freeAside(std::optional<SaveData::ReadLibrary> library) {
    plat::Background<bool> freed([library = std::move(library)]() mutable {
        library.reset();
        return true;
    });
    co_await freed;
}

void CloudPush::startMediaSync(CloudPushImages::Mode mode) {
    // The library answer has already closed the popup; it opens again for the media step. The mode
    // is set before getGuid, since onGuidAnswer picks upload or download from it. Without a
    // CloudPushImages no later step would close the popup, so it closes at once.
    showPopup(connectingPopup);
    if (CloudPushImages* media = CloudPushImages::instance) {
        media->mode = mode;
        media->getGuid();
    } else {
        closePopup(connectingPopup);
    }
}

} // namespace vendrel
