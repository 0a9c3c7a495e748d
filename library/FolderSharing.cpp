// FolderSharing: the share requests and what their answers change.
#include "library/FolderSharing.h"

#include "ads/AdmobInterstitial.h"
#include "cloud/CloudAnswer.h"
#include "cloud/CloudPush.h"
#include "library/FolderList.h"
#include "library/FolderSpecificSettings.h"
#include "model/SaveData.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/net/HttpRequest.h"
#include "platform/text/Json.h"
#include "ui/bridges/Clipboard.h"
#include "ui/localisation/FontManager.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/messages/Popup.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

constexpr const char* SHARING_SET = "cloudpush/Vendrel/sharingSet.php";
constexpr const char* SHARING_GET = "cloudpush/Vendrel/sharingGet.php";
constexpr const char* SHARING_DELETE = "cloudpush/Vendrel/sharingDelete.php";

// Empty when there is no CloudPush, which isSignedIn() reads as signed out, so callers need no
// null check of their own.
std::string email() {
    return CloudPush::instance ? CloudPush::instance->email() : std::string();
}
std::string password() {
    return CloudPush::instance ? CloudPush::instance->password() : std::string();
}

// The list may not exist, and then nothing is rebuilt. Callers change the folders and save first,
// because the rebuild compares its rows with the folders as they stand at that moment.
void rebuildFolderList() {
    if (library::FolderList::instance)
        library::FolderList::instance->createList();
}

} // namespace

void FolderSharing::awake() {
    if (isPublicSwitch)
        isPublicSwitch->ON_SWITCH.subscribe(this, &FolderSharing::onIsPublicToggle);
}

// Only the email counts; the password is not looked at.
bool FolderSharing::isSignedIn() {
    return !email().empty();
}

Folder* FolderSharing::folderOf(const std::string& guid) {
    if (!SaveData::instance || guid.empty())
        return nullptr;
    // The result is read from currentFolder and not from the call, so a lookup here also bears on
    // the working folder that other code shares. The returned pointer owns nothing: answer
    // handlers keep the guid and look the folder up again.
    SaveData::instance->getFolderByGUID(guid);
    return SaveData::instance->currentFolder.get();
}

void FolderSharing::showConnecting() {
    if (connectingPopup)
        connectingPopup->show();
}

void FolderSharing::closeConnecting() {
    if (connectingPopup)
        connectingPopup->close();
}

// Only 1 turns the switch on; every other value shows it as off.
void FolderSharing::setSwitch(int publicValue) {
    if (isPublicSwitch)
        isPublicSwitch->setStateImmediate(publicValue == 1 ? SwitchToggle::State::On : SwitchToggle::State::Off);
}

// A non-empty share code is the sole mark of a shared folder. With an empty code the get-code
// object shows, the public switch hides and the label is emptied, which also makes
// onCopyShareCodeToClipboard() do nothing.
void FolderSharing::showSharedState(const Folder& folder) {
    const bool shared = !folder.shareCode.empty();
    if (getShareCodeGO)
        getShareCodeGO->setActive(!shared);
    if (publicSwitchGO)
        publicSwitchGO->setActive(shared);
    if (shareCodeLabel)
        shareCodeLabel->setText(folder.shareCode);
}

// ---- the share popup

void FolderSharing::openShareSettings(const std::string& folderGuid) {
    // The later handlers of the popup act on this guid, and answers compare their own guid with it
    // to tell whether their folder is still the one on show.
    selectedFolderGuid = folderGuid;
    if (const Folder* folder = folderOf(folderGuid)) {
        if (shareFolderName) {
            shareFolderName->setText(folder->name.empty() ? LocalisationData::get("newFolder") : folder->name);
            if (FontManager::instance)
                FontManager::instance->setFont(*shareFolderName);
        }
        showSharedState(*folder);
        // publish() sends this member and not the folder's field, so it has to be loaded from the
        // folder before any request.
        isPublic = folder->isPublic;
        // A failed first publish goes back to this folder's own value, not one left by another folder.
        previousIsPublicSetting = isPublic;
        setSwitch(isPublic);
        if (folderSharePopup)
            folderSharePopup->show();
    }
    if (signInToShareLabel)
        signInToShareLabel->gameObject().setActive(!isSignedIn());
}

void FolderSharing::closeShareSettings() {
    if (folderSharePopup)
        folderSharePopup->close();
}

void FolderSharing::onGetShareCode() {
    if (!isSignedIn()) {
        // -3 is the local code for not being signed in; it selects the sign-in message without any
        // request.
        showShareFailed(-3);
        return;
    }
    // Checked before the connecting popup opens: publish() returns without a request when the
    // folder is missing, and then no answer would come to close the popup.
    if (!folderOf(selectedFolderGuid))
        return;
    showConnecting();
    publish(selectedFolderGuid);
}

void FolderSharing::onIsPublicToggle(SwitchToggle& s) {
    if (!isSignedIn()) {
        setSwitch(isPublic); // the flip changed nothing, so the switch must not say it did
        showShareFailed(-3);
        return;
    }
    isPublic = s.state() == SwitchToggle::State::On ? 1 : 0;
    // The value to go back to is the opposite of the new one. Switching on gives isPublic 1 and a
    // previous setting of 0, so a failed request puts both the switch and the folder back to 0.
    previousIsPublicSetting = isPublic == 1 ? 0 : 1;
    Folder* folder = folderOf(selectedFolderGuid);
    if (!folder)
        return;
    // Set ahead of the answer, because an "update" answer only saves and does not write the value
    // itself.
    folder->isPublic = isPublic;
    showConnecting();
    publish(selectedFolderGuid);
}

void FolderSharing::onShareCodeEnter() {
    const std::string code = shareCodeInput ? shareCodeInput->text() : std::string();
    if (code.empty())
        return;
    showConnecting();
    fetch(code);
}

void FolderSharing::onUnshare() {
    if (!isSignedIn()) {
        showShareFailed(-3);
        return;
    }
    if (!folderOf(selectedFolderGuid))
        return;
    isDeleting = false;
    showConnecting();
    // The flag false means the folder stays in the library and only loses its share code and
    // public setting.
    requestUnshare(selectedFolderGuid, false);
}

// The folder is not touched here. It is handed to deleteFolder() only once the service has
// answered 1 or 0, so a failed request leaves it in place.
void FolderSharing::deleteSharedFolder(const std::string& folderGuid) {
    if (!isSignedIn()) {
        showShareFailed(-3);
        return;
    }
    isDeleting = true;
    showConnecting();
    requestUnshare(folderGuid, true);
}

void FolderSharing::onCopyShareCodeToClipboard() {
    if (!shareCodeLabel || shareCodeLabel->text().empty())
        return;
    Clipboard::SetText(shareCodeLabel->text());
    showCopiedToClipboard();
}

// Changes only the switch and the folder in memory; it sends nothing and does not save.
void FolderSharing::revertPreviousSwitchState() {
    setSwitch(previousIsPublicSetting);
    if (Folder* folder = folderOf(selectedFolderGuid))
        folder->isPublic = previousIsPublicSetting;
}

// ---- outcome popups

void FolderSharing::showOutcome(const char* titleKey, const char* messageKey) {
    if (!successFailurePopup)
        return;
    successFailurePopup->setTitle(LocalisationData::get(titleKey));
    // A null key sets the title alone.
    if (messageKey)
        successFailurePopup->setMessage(LocalisationData::get(messageKey));
    successFailurePopup->show();
}

void FolderSharing::showShareFailed(int errorID) {
    // -2 is passed for a failed request or an answer without an object, and -3 for the local
    // sign-in check; -5, -4 and -1 are statuses handed on from the publish answer.
    const char* message = errorID == -5 || errorID == -1   ? "shareErrorTryAgain"
                          : errorID == -4 || errorID == -3 ? "shareSignIn"
                          : errorID == -2                  ? "shareCheckNet"
                                                           : nullptr;
    showOutcome("shareFailed", message);
}

void FolderSharing::showDownloadSuccess() {
    if (createOptionsPopup)
        createOptionsPopup->close();
    showOutcome("shareDownloadSuccess", "shareFolderAdded");
}

void FolderSharing::showDownloadFailed(int errorID) {
    // Here 0 is a failure, an invalid code, whereas the unshare answer takes 0 as done. The
    // numbers have their meaning per request, so the three message tables can't be merged.
    const char* message = errorID == -2   ? "shareCheckNet"
                          : errorID == 0  ? "shareInvalidCode"
                          : errorID == -1 ? "shareNotPublic"
                                          : nullptr;
    showOutcome("shareDownloadFailed", message);
}

void FolderSharing::showUnshareFailed(int errorID) {
    const char* message = errorID == -4   ? "shareSignInToUnshare"
                          : errorID == -2 ? "shareNeedNetToUnshare"
                          : errorID == -1 ? "shareErrorTryAgain"
                                          : "shareFolderNotExist";
    showOutcome("shareUnshareFailed", message);
}

void FolderSharing::showCopiedToClipboard() {
    showOutcome("shareCopyTitle", "shareCopyMessage");
}

// ---- requests

void FolderSharing::send(const char* endpoint, plat::Json body, std::function<void(const plat::HttpRequest&)> onSuccess,
                         std::function<void(const plat::HttpRequest&)> onError) {
    // The error handler runs at once, before send() returns, with an empty request. Callers
    // therefore open the connecting popup before sending, so that the handler can close it again.
    if (!CloudPush::instance) {
        onError(plat::HttpRequest{});
        return;
    }
    startRoutine(CloudPush::instance->sendPostRequest(CloudPush::APP_URL + endpoint, std::move(body),
                                                      std::move(onSuccess), std::move(onError)));
}

void FolderSharing::publish(const std::string& guid) {
    const Folder* folder = folderOf(guid);
    if (!folder)
        return;
    std::string text;
    SaveData::instance->createSingleFolderJson(*folder, text);
    const auto content = plat::JsonDocument::parse(std::move(text));
    plat::Json body = plat::Json::object();
    body.set("email", email());
    body.set("password", password());
    body.set("is_public", std::to_string(isPublic));
    body.set("share_code", folder->shareCode);
    body.set("content", content ? plat::Json::from(content->root()) : plat::Json::object());
    send(
        SHARING_SET, std::move(body), [this, guid](const plat::HttpRequest& r) { onPublishAnswer(guid, r); },
        [this, guid](const plat::HttpRequest& r) { onPublishError(guid, r); });
}

// The common first step of all three answers. It closes the connecting popup whatever came back,
// runs onNoObject only for an answer without an object, and returns a value only for one that
// carries a status; the caller stops on nullopt.
std::optional<CloudAnswer> FolderSharing::takeAnswer(const plat::HttpRequest& request,
                                                     const std::function<void()>& onNoObject) {
    closeConnecting();
    CloudAnswer answer = CloudAnswer::read(request.body());
    if (answer.kind == CloudAnswer::Kind::NoObject)
        onNoObject();
    if (answer.kind != CloudAnswer::Kind::Status)
        return std::nullopt;
    return answer;
}

void FolderSharing::onPublishAnswer(const std::string& guid, const plat::HttpRequest& request) {
    const std::optional<CloudAnswer> answer = takeAnswer(request, [this] {
        showShareFailed(-2);
        revertPreviousSwitchState();
    });
    if (!answer)
        return;
    if (auto* settings = gameObject().get<FolderSpecificSettings>())
        settings->saveChangesButtonEnabled(false);
    if (answer->status == -5 || answer->status == -4 || answer->status == -1) {
        showShareFailed(answer->status);
        return;
    }
    const std::string type(answer->root()["type"].text());
    const std::string code(answer->root()["shareCode"].text());
    if (type == "update") {
        if (!code.empty() && SaveData::instance) {
            SaveData::instance->saveData();
            rebuildFolderList();
        }
        return;
    }
    if (type != "insert" || code.empty()) {
        showShareFailed(-1);
        return;
    }
    Folder* folder = folderOf(guid);
    if (!folder)
        return; // deleted while the request ran
    folder->shareCode = code;
    folder->isPublic = answer->root()["is_public"].asInt();
    if (guid == selectedFolderGuid) {
        isPublic = folder->isPublic;
        showSharedState(*folder);
        setSwitch(folder->isPublic);
    }
    SaveData::instance->changed(*folder);
    SaveData::instance->saveData();
    rebuildFolderList();
}

bool FolderSharing::showNoAnswer(const plat::HttpRequest& request, const char* titleKey) {
    const std::string_view key = CloudPush::failureKey(request, {});
    if (key.empty())
        return false;
    showOutcome(titleKey, std::string(key).c_str());
    return true;
}

void FolderSharing::onPublishError(const std::string& guid, const plat::HttpRequest& request) {
    closeConnecting();
    if (!showNoAnswer(request, "shareFailed"))
        showShareFailed(-2);
    if (guid == selectedFolderGuid)
        revertPreviousSwitchState();
}

void FolderSharing::fetch(const std::string& code) {
    plat::Json body = plat::Json::object();
    body.set("is_public", std::to_string(isPublic));
    body.set("email", email());
    body.set("password", password());
    body.set("share_code", code);
    send(
        SHARING_GET, std::move(body), [this](const plat::HttpRequest& r) { onFetchAnswer(r); },
        [this](const plat::HttpRequest& r) {
            closeConnecting();
            if (createOptionsPopup)
                createOptionsPopup->close();
            if (!showNoAnswer(r, "shareDownloadFailed"))
                showDownloadFailed(-2);
        });
}

void FolderSharing::onFetchAnswer(const plat::HttpRequest& request) {
    const std::optional<CloudAnswer> answer = takeAnswer(request, [this] { showDownloadFailed(-2); });
    if (!answer)
        return;
    if (answer->status == -1 || answer->status == 0) {
        showDownloadFailed(answer->status);
        return;
    }
    if (answer->status != 1 || !SaveData::instance)
        return;
    const plat::JsonValue content = answer->root()["content"];
    if (!content.isObject()) {
        // A "success" without the folder would add an empty, nameless one.
        showDownloadFailed(-2);
        return;
    }
    SaveData::instance->folders.push_back(SaveData::instance->readDownloadedShareFolder(content));
    SaveData::instance->changed(SaveData::instance->folders.back());
    SaveData::instance->saveData();
    rebuildFolderList();
    showDownloadSuccess();
    if (shareCodeInput)
        shareCodeInput->setText({});
    if (AdmobInterstitial::instance)
        AdmobInterstitial::instance->showInterstitialAd();
}

void FolderSharing::requestUnshare(const std::string& guid, bool deleting) {
    const Folder* folder = folderOf(guid);
    if (!folder)
        return;
    plat::Json body = plat::Json::object();
    body.set("email", email());
    body.set("password", password());
    body.set("share_code", folder->shareCode);
    send(
        SHARING_DELETE, std::move(body),
        [this, guid, deleting](const plat::HttpRequest& r) { onUnshareAnswer(guid, deleting, r); },
        [this](const plat::HttpRequest& r) {
            closeConnecting();
            if (!showNoAnswer(r, "shareUnshareFailed"))
                showUnshareFailed(-2);
        });
}

void FolderSharing::onUnshareAnswer(const std::string& guid, bool deleting, const plat::HttpRequest& request) {
    const std::optional<CloudAnswer> answer = takeAnswer(request, [this] { showUnshareFailed(-2); });
    if (!answer)
        return;
    if (answer->status == 4 || answer->status == -1) {
        showUnshareFailed(answer->status == 4 ? -4 : -1);
        return;
    }
    if (answer->status != 1 && answer->status != 0)
        return;
    // Gone from the service, or never known there: either way the folder is no longer shared.
    if (deleting) {
        if (auto* settings = gameObject().get<FolderSpecificSettings>())
            settings->deleteFolder(guid);
        return;
    }
    Folder* folder = folderOf(guid);
    if (!folder || !SaveData::instance)
        return;
    folder->shareCode.clear();
    folder->isPublic = 0;
    SaveData::instance->changed(*folder);
    SaveData::instance->saveData();
    if (guid == selectedFolderGuid)
        showSharedState(*folder);
    rebuildFolderList();
}

} // namespace vendrel
