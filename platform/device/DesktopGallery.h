// DesktopGallery: the camera plug-in's desktop stand-in. The gallery is a file dialog or a picture dropped on the
// window: it is checked, decoded, fitted inside the asked size and stored as a PNG under a fresh name in the
// photos folder, all on a worker thread; the answer goes out by method name. There is no camera: it answers "null".
#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/device/FileDialog.h"
#include "platform/device/NativeBridge.h"
#include "platform/media/ImageCodec.h"

namespace plat {

class DesktopGallery : public NativePlugin {
public:
    static constexpr std::size_t maxBytes = ImageCodec::LARGEST_FILE;
    static constexpr int maxSide = 16384;

    // What the import of one picture gives: the stored file's name, or why the picture was refused (empty for a
    // failure that is not the picture's fault, such as a full disk).
    struct Imported {
        std::optional<std::string> name;
        std::string refusal; // "undecodable", "tooLarge" (bytes) or "tooManyPixels"
    };

    // Gets each answer (method, argument) on the worker thread; it hands it on to the main thread.
    using Answer = std::function<void(std::string method, std::string arg)>;
    DesktopGallery(std::filesystem::path photosFolder, Answer answer);
    // Ends the dialog and the worker; a picture being stored is finished first.
    ~DesktopGallery() override;
    DesktopGallery(const DesktopGallery&) = delete;
    DesktopGallery& operator=(const DesktopGallery&) = delete;

    // Told when no file dialog can be shown (no display, or no zenity).
    static constexpr std::string_view galleryUnavailable = "OnGalleryUnavailable";

    // "setImageSize" (width, height), "launchGallery", "hasCamera" ("false"), "launchCamera", "cleanUp".
    std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args) override;
    // A file dropped on the window, taken as a picture picked from the gallery.
    void drop(std::string path);

    // Reads, checks, decodes, fits (never enlarging) and stores one picture as "photo_<milliseconds>.png", the
    // milliseconds those of `nowMs` or the first later ones free in the folder.
    static Imported importPicture(const std::filesystem::path& source, const std::filesystem::path& photosFolder,
                                  int maxWidth, int maxHeight, long long nowMs);

private:
    void enqueue(std::optional<std::string> path); // nullopt: the dialog was cancelled
    void run(std::stop_token stop);

    std::filesystem::path photos_;
    Answer answer_;
    int width_ = 1024, height_ = 1024;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::optional<std::string>> queue_;
    std::jthread worker_;
    FileDialog dialog_; // last: its thread ends first, so it never queues into a gallery that is going
};

} // namespace plat
