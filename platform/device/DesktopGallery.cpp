// DesktopGallery: the import of a picked or dropped picture, on a worker thread, and the answers it gives.
#include "platform/device/DesktopGallery.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/media/ImageCodec.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/text/Numbers.h"

namespace plat {
namespace fs = std::filesystem;
namespace {

// At most `limit` + 1 bytes, so a file that grew past the limit since it was measured is still caught.
std::optional<std::string> readAtMost(const fs::path& file, std::size_t limit) {
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case; only
    // badbit counts as a read error, and gcount gives the real length.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(limit + 1, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (in.bad())
        return std::nullopt;
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

long long nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::current().utcNow().time_since_epoch())
        .count();
}

} // namespace

// Picked paths, dropped paths and an empty answer from the dialog all go through one queue, so
// imports run one at a time on worker_.
DesktopGallery::DesktopGallery(fs::path photosFolder, Answer answer)
    : photos_(std::move(photosFolder)), answer_(std::move(answer)),
      worker_([this](std::stop_token stop) { run(stop); }),
      dialog_([this](std::optional<std::string> path) { enqueue(std::move(path)); }) {}

// An import under way is finished first, as the stop is noticed only in run's wait. That wait
// returns the predicate's value even after a stop, so paths already queued are imported too.
DesktopGallery::~DesktopGallery() {
    worker_.request_stop();
    wake_.notify_all();
}

std::optional<std::string> DesktopGallery::call(std::string_view method, const std::vector<std::string>& args) {
    if (method == "setImageSize" && args.size() == 2) {
        const auto w = Numbers::parseFloat(args[0]), h = Numbers::parseFloat(args[1]);
        // A size that does not parse or is below 1 leaves the earlier one in place. The clamp to
        // maxSide comes before the cast, so a huge number cannot overflow int; fractions are cut,
        // 1080.7 becoming 1080.
        if (w && h && *w >= 1 && *h >= 1) {
            const std::lock_guard lock(mutex_);
            width_ = int(std::min(*w, float(maxSide)));
            height_ = int(std::min(*h, float(maxSide)));
        }
    } else if (method == "launchGallery") {
        // A dialog that is already open is left alone without an answer; only a failed open is
        // reported.
        if (!dialog_.isOpen() && !dialog_.open() && answer_)
            answer_(std::string(galleryUnavailable), ""); // a picture can still be dropped on the window
    } else if (method == "hasCamera") {
        return "false";
    } else if (method == "launchCamera") {
        if (answer_)
            answer_("OnPhotoDataCallback", "null"); // the desktop has no camera
    } else if (method != "cleanUp") {
        Log::warning("The gallery has no method " + std::string(method));
    }
    return std::nullopt;
}

void DesktopGallery::drop(std::string path) {
    enqueue(std::move(path));
}

void DesktopGallery::enqueue(std::optional<std::string> path) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(path));
    }
    wake_.notify_one();
}

void DesktopGallery::run(std::stop_token stop) {
    for (;;) {
        std::optional<std::string> path;
        int width = 0, height = 0;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); }))
                return;
            path = std::move(queue_.front());
            queue_.pop_front();
            // The limits are copied together with the path under the lock, so a setImageSize
            // during an import affects only later pictures. The import itself runs unlocked and
            // does not hold up enqueue.
            width = width_;
            height = height_;
        }
        if (!answer_)
            continue;
        const Imported imported = path ? importPicture(*path, photos_, width, height, nowMilliseconds()) : Imported{};
        // A refused picture gives two answers, the reason and then "null"; an empty path or a
        // failed store gives just "null". Each path taken thus ends in one OnPhotoDataCallback.
        if (!imported.refusal.empty())
            answer_("OnPhotoRefused", imported.refusal);
        answer_("OnPhotoDataCallback", imported.name.value_or("null"));
    }
}

DesktopGallery::Imported DesktopGallery::importPicture(const fs::path& source, const fs::path& photosFolder,
                                                       int maxWidth, int maxHeight, long long nowMs) {
    std::error_code ec;
    const auto size = fs::file_size(source, ec);
    if (ec || !fs::is_regular_file(source, ec)) {
        Log::warning("cannot read the picture " + source.filename().string());
        return {std::nullopt, "undecodable"};
    }
    if (size > maxBytes)
        return {std::nullopt, "tooLarge"};
    const std::optional<std::string> bytes = readAtMost(source, maxBytes);
    if (!bytes)
        return {std::nullopt, "undecodable"};
    if (bytes->size() > maxBytes)
        return {std::nullopt, "tooLarge"};
    // Recognised by its bytes, whatever its name says.
    const std::optional<ImageCodec::Info> info = ImageCodec::probe(*bytes);
    if (!info)
        return {std::nullopt, "undecodable"};
    ImageCodec::Limits limits;
    limits.maxBytes = maxBytes;
    limits.maxSide = maxSide;
    // Checked on the probed dimensions before decoding, since a small file can declare a picture
    // that needs a great deal of memory.
    if (info->width > limits.maxSide || info->height > limits.maxSide || info->width * info->height > limits.maxPixels)
        return {std::nullopt, "tooManyPixels"};
    std::optional<Pixels> pixels = ImageCodec::decode(*bytes, limits);
    if (!pixels)
        return {std::nullopt, "undecodable"};

    // One factor for both sides keeps the proportions, and the 1.0 keeps small pictures from being
    // enlarged. For 4000 x 3000 within 1080 x 1080 the candidates are 1, 0.27 and 0.36, so 0.27
    // gives 1080 x 810. A very thin picture keeps at least one pixel per side.
    const double fit = std::min({1.0, double(std::max(1, maxWidth)) / pixels->width,
                                 double(std::max(1, maxHeight)) / pixels->height});
    if (fit < 1)
        *pixels = pixels->resized(std::max(1, int(std::lround(pixels->width * fit))),
                                  std::max(1, int(std::lround(pixels->height * fit))));
    const std::optional<std::string> png = ImageCodec::encodePng(*pixels);
    pixels.reset();
    fs::create_directories(photosFolder, ec);
    // The part file's name holds neither ".png" nor ".jpg", so a list made meanwhile never shows it.
    const fs::path part = photosFolder / (".incoming-" + std::to_string(nowMs) + ".part");
    // The picture is written in full under the part name and renamed afterwards, so a photo_ file
    // never appears half written.
    if (!png || !DataFolder::writeFileAtomic(part, *png))
        return {};
    // RENAME_NOREPLACE makes testing and taking a name one step. If photo_1000.png exists, the
    // rename fails with EEXIST and photo_1001.png is tried, so earlier pictures are not
    // overwritten; another error removes the part file and ends the loop.
    for (long long ms = nowMs;; ++ms) {
        std::string name = "photo_" + std::to_string(ms) + ".png";
        if (renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, (photosFolder / name).c_str(), RENAME_NOREPLACE) == 0)
            return {std::move(name), {}};
        if (errno != EEXIST) {
            Log::error("cannot store the picture: " + std::string(std::strerror(errno)));
            fs::remove(part, ec);
            return {};
        }
    }
}

} // namespace plat
