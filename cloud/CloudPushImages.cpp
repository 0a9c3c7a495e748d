// CloudPushImages: the media store id, one multipart upload of every file, and one GET per listed file.
#include "cloud/CloudPushImages.h"

#include <algorithm>
#include <cctype>

#include "cloud/CloudAnswer.h"
#include "cloud/CloudMessage.h"
#include "cloud/CloudPush.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/WavFile.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SaveStore.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {

namespace {

// Moves photo and recording files between two local folders and the web service, as a chain of
// requests. A run sets the mode and asks for the account's media store id; the answer is stored on
// CloudPush and the mode then picks the upload or the list request. An upload is one multipart
// post. A download first fetches a list of names, then starts one routine per name, and these
// routines share the list, the progress flags and the response counter. The last of them to finish
// reports the totals. Errors go through one table of message keys and numbers.
struct ErrorText {
    const char* key;
    const char* number;
};

// The message and error number of each ErrorMessage, by value (None shows nothing).
constexpr ErrorText errorTexts[] = {
    {"", ""},
    {"uploadDataAndPhotosFailed", "(E:101)"},
    {"networkError", "(E:318)"},
    {"generalError", "(E:149)"},
    {"networkError", "(E:149)"},
    {"relogin", "(E:413)"},
    {"networkError", "(E:248)"},
    {"networkError", "(E:149)"},
    {"downloadDataAndPhotosFailed", "(E:311)"},
    {"downloadDataAndPhotosFailed", "(E:312)"},
};

// The localised text with "<number>" replaced by the count.
std::string withCount(std::string_view key, std::size_t count) {
    // The replaced length 8 is that of "<number>", and only its first occurrence changes: with
    // count 12, "<number> files" becomes "12 files". A text without the placeholder comes back as
    // it is.
    std::string text = LocalisationData::get(key);
    const std::size_t at = text.find("<number>");
    if (at != std::string::npos)
        text.replace(at, 8, std::to_string(count));
    return text;
}

// By its exact ending, so a temporary file beside a photo (".a.png.<numbers>.tmp") never travels.
bool isMediaFile(const std::string& name) {
    return name.ends_with(".jpg") || name.ends_with(".png") || name.ends_with(".wav");
}

// One file may take this long in all, beside the client's stall time-out.
constexpr long fileDeadlineSeconds = 300;

// What a downloaded file must be before it may replace one of the folder: a recording or a photo.
plat::HttpFileLimits limitsFor(bool recording) {
    // The size limit and the signature check are chosen together, so a file listed as a recording
    // must also look like one in its content, whatever its name says.
    plat::HttpFileLimits limits;
    limits.maxBytes = recording ? plat::WavFile::LARGEST_FILE : plat::ImageCodec::LARGEST_FILE;
    limits.deadlineSeconds = fileDeadlineSeconds;
    limits.accepts = recording ? &plat::WavFile::hasSignature : &plat::ImageCodec::hasSignature;
    return limits;
}

// The last path component of a listed name: "../x.png" and "a/b.png" are kept as "x.png" and "b.png".
std::string lastComponent(const std::string& name) {
    // Both kinds of slash count as separators, on any platform. A name that ends in one gives an
    // empty string, which the caller still passes through DataFolder::resolveIn.
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string lowerExtension(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes. "B.WAV" gives ".wav".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

} // namespace

void CloudPushImages::awake() {
    instance = this;
    photosPath = plat::DataFolder::path() / "photos";
    audioPath = plat::DataFolder::path() / "audio";
    // The error_code overload keeps a folder that can't be created from throwing here; the error
    // itself is dropped.
    for (const auto& folder : {photosPath, audioPath}) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    if (plat::SaveStore::exists("photos/list.json"))
        plat::SaveStore::remove("photos/list.json");
}

void CloudPushImages::onDestroy() {
    // Clears the pointer only when it still names this component, so destroying an older one does
    // not unset a newer one that has already woken.
    if (instance == this)
        instance = nullptr;
}

void CloudPushImages::closeConnecting() {
    if (CloudPush::instance)
        if (Popup* popup = CloudPush::instance->connectingPopup.get())
            popup->close();
}

void CloudPushImages::dispatchErrorEvent(ErrorMessage e) {
    // The enum value is the index into errorTexts, so a new ErrorMessage needs its row at the same
    // position. A value beyond the table shows no message but still closes the popup.
    const std::size_t index = std::size_t(e);
    if (e != ErrorMessage::None && index < std::size(errorTexts))
        CloudMessage::show(errorTexts[index].key, errorTexts[index].number);
    closeConnecting();
}

bool CloudPushImages::failed(const plat::HttpRequest& request) {
    return request.result() == plat::HttpRequest::Result::ConnectionError ||
           request.result() == plat::HttpRequest::Result::ProtocolError;
}

void CloudPushImages::beginUpload() {
    mode = Mode::Upload;
    getGuid();
}

void CloudPushImages::beginDownload() {
    mode = Mode::Download;
    getGuid();
}

void CloudPushImages::getGuid() {
    CloudPush* cloud = CloudPush::instance;
    if (!cloud) {
        dispatchErrorEvent(ErrorMessage::NetworkError);
        return;
    }
    plat::Json body = plat::Json::object();
    body.set("email", cloud->email()).set("password", cloud->password());
    // The handlers hold a Ref and test it before use, because the answer may come after this
    // component is gone.
    const plat::Ref<CloudPushImages> self = this;
    startRoutine(cloud->sendPostRequest(
        CloudPush::APP_URL + "cloudpush/Vendrel/getOrCreateGuid.php", body,
        [self](const plat::HttpRequest& request) {
            if (self)
                self->onGuidAnswer(CloudAnswer::read(request.body()));
        },
        [self](const plat::HttpRequest&) {
            if (self)
                self->dispatchErrorEvent(ErrorMessage::NetworkError);
        }));
}

void CloudPushImages::onGuidAnswer(const CloudAnswer& answer) {
    if (answer.kind == CloudAnswer::Kind::NoObject) {
        dispatchErrorEvent(ErrorMessage::NetworkError);
        return;
    }
    if (answer.kind == CloudAnswer::Kind::NoStatus) {
        closeConnecting();
        return;
    }
    // The switch has no default: a status outside GUIDStatus, say 9, matches no case and falls
    // through to the closeConnecting() at the end, so the popup never stays open.
    switch (GUIDStatus(answer.status)) {
    case GUIDStatus::Success: {
        const plat::JsonValue guid = answer.root()["guid"];
        if (guid.isMissing() || guid.text().empty() || !CloudPush::instance) {
            dispatchErrorEvent(ErrorMessage::GetGuidFailed);
            return;
        }
        // Stored before either routine starts, since upload, fetchList and fetchFile each read the
        // id back from CloudPush.
        CloudPush::instance->guid = std::string(guid.text());
        // The mode is read when the answer arrives, not when the request was sent.
        if (mode == Mode::Upload)
            startRoutine(upload());
        else if (mode == Mode::Download)
            startRoutine(fetchList());
        else
            closeConnecting();
        return;
    }
    case GUIDStatus::NoChange:
    case GUIDStatus::FailedUpdate:
        dispatchErrorEvent(ErrorMessage::GeneralError);
        return;
    case GUIDStatus::NoUser:
        dispatchErrorEvent(ErrorMessage::InvalidUser);
        return;
    case GUIDStatus::NoDataSent:
        dispatchErrorEvent(ErrorMessage::FileNotFound);
        return;
    }
    closeConnecting();
}

plat::Routine CloudPushImages::upload() {
    std::vector<plat::DataFolder::Entry> files = plat::DataFolder::list(photosPath);
    for (auto& entry : plat::DataFolder::list(audioPath))
        files.push_back(std::move(entry));
    // With both folders empty nothing is posted, and the user gets the plain success message
    // without a count.
    if (files.empty()) {
        closeConnecting();
        CloudMessage::show("uploadSuccess");
        co_return;
    }
    std::vector<plat::HttpFilePart> parts;
    for (const auto& entry : files) {
        const std::string name = entry.path.filename().string();
        if (isMediaFile(name))
            parts.push_back({"files[]", entry.path, name});
    }
    // Counts the files put into the request, after the filter: two photos and one ".tmp" file give
    // 2, the number shown on success.
    const std::size_t count = parts.size();
    const std::string guid = CloudPush::instance ? CloudPush::instance->guid : "";
    const auto request =
        plat::HttpClient::postMultipart(CloudPush::APP_URL + "cloudstore/Uploader.php", {{"guid", guid}}, parts);
    co_await *request;

    // Closed before the answer is examined, so the branches below that show nothing also leave no
    // popup behind.
    closeConnecting();
    if (failed(*request)) {
        dispatchErrorEvent(ErrorMessage::NetworkError);
        co_return;
    }
    const CloudAnswer answer = CloudAnswer::read(request->body());
    if (answer.kind == CloudAnswer::Kind::NoObject)
        dispatchErrorEvent(ErrorMessage::NetworkError);
    else if (answer.kind == CloudAnswer::Kind::Status && answer.status == 1)
        CloudMessage::showText(withCount("uploadDataAndPhotosSuccess", count));
    else if (answer.kind == CloudAnswer::Kind::Status && answer.status == -1)
        dispatchErrorEvent(ErrorMessage::NoGuid);
    else if (answer.kind == CloudAnswer::Kind::Status && answer.status == 0)
        dispatchErrorEvent(ErrorMessage::UploadFailed);
}

plat::Routine CloudPushImages::fetchList() {
    const std::string guid = CloudPush::instance ? CloudPush::instance->guid : "";
    const auto request = plat::HttpClient::postForm(CloudPush::APP_URL + "cloudstore/Downloader.php", {{"guid", guid}});
    co_await *request;

    closeConnecting();
    if (failed(*request)) {
        dispatchErrorEvent(ErrorMessage::NetworkError);
        co_return;
    }
    // Tested before parsing, so an empty body is reported as a failed list. A body that is not
    // empty but carries no status ends the routine without a message.
    if (request->body().empty()) {
        dispatchErrorEvent(ErrorMessage::ListFailed);
        co_return;
    }
    const CloudAnswer answer = CloudAnswer::read(request->body());
    if (answer.kind != CloudAnswer::Kind::Status)
        co_return;
    if (answer.status == -1) {
        dispatchErrorEvent(ErrorMessage::NoGuid);
        co_return;
    }
    if (answer.status == 0) {
        dispatchErrorEvent(ErrorMessage::ListFailed);
        co_return;
    }
    if (answer.status != 1)
        co_return;

    downloadList.clear();
    for (plat::JsonValue name : answer.root()["json"])
        downloadList.emplace_back(name.text());
    // The counter and flags are reset together with the list: fetchFile uses its index for both
    // vectors and compares the counter with the list's size.
    downloadResponses = 0;
    downloadProgress.assign(downloadList.size(), false);
    // An empty list must end here, because the closing message otherwise comes from the last
    // fetchFile, and none would start.
    if (downloadList.empty()) {
        CloudMessage::show("downloadedData");
        co_return;
    }
    // Raised before the new routines start, so those of an earlier run that are still waiting find
    // a different number when they resume and leave the new counters alone.
    ++run_;
    for (std::size_t i = 0; i < downloadList.size(); ++i)
        startRoutine(fetchFile(i, run_));
}

plat::Routine CloudPushImages::fetchFile(std::size_t index, std::size_t run) {
    if (CloudPush::instance)
        if (Popup* popup = CloudPush::instance->connectingPopup.get())
            popup->show();
    // A copy, not a reference into downloadList, which a newer run may clear while this routine
    // waits for its file.
    const std::string name = lastComponent(downloadList[index]);
    const bool recording = lowerExtension(name) == ".wav";
    const std::filesystem::path& folder = recording ? audioPath : photosPath;
    // A name from outside is a name inside its folder, never a path; one that is no plain name is a failed file.
    const std::optional<std::filesystem::path> target = plat::DataFolder::resolveIn(folder, name);
    // Stays false when the name can't be resolved inside the folder. Such a file skips the request
    // but is still counted below, or the run would never reach its total.
    bool arrived = false;
    if (target) {
        const std::string guid = CloudPush::instance ? CloudPush::instance->guid : "";
        // The id and the name are escaped separately, so the "/" between them remains a path
        // separator while special characters within either are encoded.
        const auto request = plat::HttpClient::getToFile(
            CloudPush::APP_URL + "cloudstore/" + plat::HttpClient::escape(guid) + "/" + plat::HttpClient::escape(name),
            *target, limitsFor(recording));
        co_await *request;
        // Only a file that was written counts; one that came but could not be kept did not arrive.
        arrived = request->result() == plat::HttpRequest::Result::Success;
        if (showLogs && !arrived)
            plat::Log::info("media download failed: " + request->error());
        // Must come before the counter and flags are touched: they belong to the newer run by
        // then, and this index may lie outside its shorter list.
        if (run != run_)
            co_return; // a newer run replaced this one's list
    }
    // Counts finished files, arrived or not. Files may finish in any order; the one that brings
    // the counter up to the list's size goes on to the summary.
    ++downloadResponses;
    downloadProgress[index] = arrived;
    if (downloadResponses != downloadList.size())
        co_return;
    // With 5 names and 4 arrived, missing is 1 and the partial message shows 1 without an error
    // number. With none arrived it shows 5 and adds the number of DownloadFailed, "(E:312)".
    const std::size_t count = std::size_t(std::count(downloadProgress.begin(), downloadProgress.end(), true));
    const std::size_t missing = downloadList.size() - count;
    // The library was replaced before its files came; the user learns what is missing and where the old one is.
    if (missing > 0)
        CloudMessage::showText(withCount("downloadMediaPartly", missing),
                               count == 0 ? errorTexts[std::size_t(ErrorMessage::DownloadFailed)].number : "");
    else
        CloudMessage::showText(withCount("downloadDataAndPhotosSuccess", count));
    downloadProgress.clear();
    closeConnecting();
}

} // namespace vendrel
