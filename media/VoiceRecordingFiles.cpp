// VoiceRecordingFiles: names and places of the takes in the recordings folder.
#include "media/VoiceRecordingFiles.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "model/SaveData.h"
#include "platform/store/DataFolder.h"

namespace vendrel {
namespace fs = std::filesystem;
namespace {

// Whether `text` is `lower` (written in lower case) without regard to letter case.
bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    // The sizes are compared first because std::equal reads as many characters of `lower` as
    // `text` has. The cast matters for bytes above 0x7F: std::tolower is undefined for a negative
    // char.
    return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(), [](char c, char l) {
               return std::tolower(static_cast<unsigned char>(c)) == l;
           });
}

// Searches depth first and stops at the first match. Missing card lists, cards and sub-folder
// lists are passed over, and names must match exactly, letter case included.
bool namedIn(const FolderList& folders, const std::string& name) {
    for (const FolderPtr& folder : folders) {
        if (folder->cards)
            for (const CardPtr& card : *folder->cards)
                if (card && (card->recordingF == name || card->recordingB == name))
                    return true;
        if (folder->subfolders && namedIn(*folder->subfolders, name))
            return true;
    }
    return false;
}

} // namespace

fs::path VoiceRecordingFiles::audioStoragePath() {
    return plat::DataFolder::path() / "audio";
}

std::optional<fs::path> VoiceRecordingFiles::resolve(std::string_view filename) {
    const fs::path folder = audioStoragePath();
    const fs::path given(filename);
    if (!given.is_absolute())
        return plat::DataFolder::resolveIn(folder, filename);
    // Both paths are compared as text after "." and ".." are worked out, without touching the
    // disk. With the folder /d/audio, /d/audio/x/../a.wav passes and /d/audio/x/a.wav does not,
    // its parent being /d/audio/x.
    if (given.lexically_normal().parent_path() != folder.lexically_normal())
        return std::nullopt;
    return plat::DataFolder::resolveIn(folder, given.filename().string());
}

bool VoiceRecordingFiles::fileExists(const std::string& filename) {
    if (filename.empty())
        return false;
    const std::optional<fs::path> file = resolve(filename);
    return file && plat::DataFolder::isRegularFile(*file);
}

bool VoiceRecordingFiles::isNamedByACard(std::string_view filename) {
    // A full path is cut to its last component before the search. An empty name, or no library
    // loaded, gives false.
    const std::string name = getFileNameFromFullPath(std::string(filename));
    return !name.empty() && SaveData::instance && namedIn(SaveData::instance->folders, name);
}

void VoiceRecordingFiles::removeUnlessNamed(const std::string& filename) {
    // A side giving up its take must drop the name before this call, or its own field still counts
    // as a use and the file stays.
    if (filename.empty() || isNamedByACard(filename))
        return;
    if (const std::optional<fs::path> file = resolve(filename); file && plat::DataFolder::isRegularFile(*file)) {
        std::error_code ec;
        // The error is dropped: a file that cannot be deleted simply remains.
        fs::remove(*file, ec);
    }
}

bool VoiceRecordingFiles::isRecordingFileName(std::string_view fileName) {
    constexpr std::string_view suffix = ".wav";
    // The length test comes first so that the subtraction below cannot wrap and prefix and suffix
    // cannot share characters. The shortest name accepted is "audio_.wav", 10 characters.
    return fileName.size() >= SaveFilePrefix.size() + suffix.size() &&
           equalsIgnoringCase(fileName.substr(0, SaveFilePrefix.size()), SaveFilePrefix) &&
           equalsIgnoringCase(fileName.substr(fileName.size() - suffix.size()), suffix);
}

int VoiceRecordingFiles::getTotalVoiceRecordingsCount() {
    int count = 0;
    // Files are counted by name alone, whether or not a card uses them.
    for (const plat::DataFolder::Entry& entry : plat::DataFolder::list(audioStoragePath()))
        if (isRecordingFileName(entry.path.filename().string()))
            ++count;
    return count;
}

std::string VoiceRecordingFiles::getFileNameFromFullPath(const std::string& fullPath) {
    return fs::path(fullPath).filename().string();
}

std::string VoiceRecordingFiles::getFullPathFromFileName(const std::string& fileName) {
    // Only joins the two, with none of the checks resolve makes; an absolute name would replace
    // the folder.
    return (audioStoragePath() / fileName).string();
}

std::string VoiceRecordingFiles::fileNameFor(plat::SystemTime utc) {
    // 100-nanosecond intervals since 1601-01-01 UTC; the Unix epoch lies 11644473600 s after it.
    constexpr long long epochOffset = 116444736000000000LL;
    // Whole ticks are used throughout, so nothing is lost to floating point. The Unix epoch itself
    // gives audio_116444736000000000.wav, and one second later gives audio_116444736010000000.wav.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(utc.time_since_epoch());
    return std::string(SaveFilePrefix) + std::to_string(ticks.count() + epochOffset) + ".wav";
}

} // namespace vendrel
