// CloudPushImages: the photo and recording files that travel beside the library: all uploaded after a library
// upload, all listed files fetched after a library download.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace vendrel {

struct CloudAnswer;

class CloudPushImages : public plat::Component {
public:
    enum class Mode { None = 0, Upload = 1, Download = 2 };
    enum class GUIDStatus { Success = 1, NoUser = 4, FailedUpdate = -1, NoChange = 0, NoDataSent = 5 };
    enum class ErrorMessage {
        None = 0,
        UploadFailed = 1,
        NoGuid = 2,
        GeneralError = 3,
        NetworkError = 4,
        InvalidUser = 5,
        FileNotFound = 6,
        GetGuidFailed = 7,
        ListFailed = 8,
        DownloadFailed = 9,
    };

    static inline CloudPushImages* instance = nullptr;

    std::filesystem::path photosPath; // "photos" in the data folder
    std::filesystem::path audioPath;  // "audio" in the data folder
    Mode mode = Mode::None;
    bool showLogs = false;
    // Of the download run in progress: the listed names, which of them arrived, and how many have finished.
    std::vector<std::string> downloadList;
    std::vector<bool> downloadProgress;
    std::size_t downloadResponses = 0;

    // Asks the service for the account's media store id, then goes on by `mode`. The caller has shown the
    // connecting popup; every path of the run closes it.
    void getGuid();
    void beginUpload();
    void beginDownload();
    // Shows the error's message with its error number (nothing for None), then closes the connecting popup.
    void dispatchErrorEvent(ErrorMessage e);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void onGuidAnswer(const CloudAnswer& answer);
    plat::Routine upload();
    plat::Routine fetchList();
    plat::Routine fetchFile(std::size_t index, std::size_t run);
    void closeConnecting();
    // Whether a file store answer ended without reaching the service or with an HTTP error status.
    static bool failed(const plat::HttpRequest& request);

    std::size_t run_ = 0; // counts download runs, so a file of an older run does not count in a newer one
};

} // namespace vendrel
