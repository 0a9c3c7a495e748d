// FolderSharing: the share part of the folder settings: publishing a folder on the web service under a share
// code, switching it public or not, copying the code, withdrawing it (also before a shared folder is deleted), and
// adding a copy of someone's folder from its code.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "cloud/CloudAnswer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"

namespace plat {
class HttpRequest;
class InputField;
class Json;
class Label;
} // namespace plat

namespace vendrel {

struct Folder;
class Popup;
class SwitchToggle;

class FolderSharing : public plat::Component {
public:
    enum class ShareStatus { SUCCESS = 1, NO_USER = -5, NETWORK_ERROR = -1, NO_DATA = -4 };
    enum class UnshareStatus { SUCCESS = 1, NO_USER = 4, NETWORK_ERROR = -1, NO_DATA = 0 };
    enum class GetSharedStatus { SUCCESS = 1, NETWORK_ERROR = -1, NO_DATA = 0 };

    // Scene values.
    plat::Ref<Popup> folderSharePopup, createOptionsPopup, connectingPopup, successFailurePopup;
    plat::Ref<plat::Label> shareFolderName, signInToShareLabel, shareCodeLabel;
    plat::Ref<plat::GameObject> getShareCodeGO; // shown while the folder is not shared
    plat::Ref<plat::GameObject> publicSwitchGO; // the code, copy, public switch and withdraw: shown while shared
    plat::Ref<SwitchToggle> isPublicSwitch;     // On = public
    plat::Ref<plat::InputField> shareCodeInput; // the code entry of the add-folder popup

    int isPublic = 0;                // the visibility the popup handles
    int previousIsPublicSetting = 0; // what a failed publish goes back to
    bool isDeleting = false;         // the running withdrawal belongs to a folder deletion
    std::string selectedFolderGuid;  // the folder the share popup is open for, by run-time id

    void openShareSettings(const std::string& folderGuid);
    void closeShareSettings();
    void onGetShareCode();
    void onIsPublicToggle(SwitchToggle& s);
    void onShareCodeEnter();
    void onUnshare();
    // The folder settings' delete of a shared folder: withdraws its share, and deletes it once the service says
    // the share is gone.
    void deleteSharedFolder(const std::string& folderGuid);
    void onCopyShareCodeToClipboard();
    void revertPreviousSwitchState();

    void showShareFailed(int errorID);
    void showDownloadSuccess();
    void showDownloadFailed(int errorID);
    void showUnshareFailed(int errorID);
    void showCopiedToClipboard();

    static bool isSignedIn();

    static void methods(plat::MethodTable<FolderSharing>& t) {
        t.add("closeShareSettings", &FolderSharing::closeShareSettings);
        t.add("onGetShareCode", &FolderSharing::onGetShareCode);
        t.add("onShareCodeEnter", &FolderSharing::onShareCodeEnter);
        t.add("onUnshare", &FolderSharing::onUnshare);
        t.add("onCopyShareCodeToClipboard", &FolderSharing::onCopyShareCodeToClipboard);
    }

protected:
    void awake() override;

private:
    // The folder by run-time id, made the working folder; null when it is gone. Answers find their folder again
    // this way, so a folder opened elsewhere meanwhile is never the one they change.
    static Folder* folderOf(const std::string& guid);
    void showConnecting();
    void closeConnecting();
    void showSharedState(const Folder& folder);
    void setSwitch(int publicValue);
    void showOutcome(const char* titleKey, const char* messageKey);

    // Starts a cloud request on this component; without a cloud client in the scene it fails as unreachable.
    void send(const char* endpoint, plat::Json body, std::function<void(const plat::HttpRequest&)> onSuccess,
              std::function<void(const plat::HttpRequest&)> onError);
    void publish(const std::string& guid);
    void fetch(const std::string& code);
    void requestUnshare(const std::string& guid, bool deleting);
    // Closes the connecting popup and reads the answer: nullopt, after `onNoObject` for one that is no object,
    // when there is no status to act on.
    std::optional<CloudAnswer> takeAnswer(const plat::HttpRequest& request, const std::function<void()>& onNoObject);
    void onPublishAnswer(const std::string& guid, const plat::HttpRequest& request);
    void onPublishError(const std::string& guid, const plat::HttpRequest& request);
    // A request the service did not answer with a body: an HTTP error status or no service set is said under
    // `titleKey` (true); a connection that failed is left to the caller's own message (false).
    bool showNoAnswer(const plat::HttpRequest& request, const char* titleKey);
    void onFetchAnswer(const plat::HttpRequest& request);
    void onUnshareAnswer(const std::string& guid, bool deleting, const plat::HttpRequest& request);
};

} // namespace vendrel
