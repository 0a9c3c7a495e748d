// VoiceRecordingFiles: the recordings folder: where takes live, how they are named, and how a name stored on a card
// side resolves to a file. Read by everything that shows or plays a side's recording; the recorder writes there.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Clock.h"

namespace vendrel {

class VoiceRecordingFiles {
public:
    static constexpr std::string_view SaveFilePrefix = "audio_";

    // The recordings folder: "audio" in the data folder.
    static std::filesystem::path audioStoragePath();
    static bool fileExists(const std::string& filename);
    static int getTotalVoiceRecordingsCount();
    static std::string getFileNameFromFullPath(const std::string& fullPath);
    static std::string getFullPathFromFileName(const std::string& fileName);
    // Whether a file name is a recording's: "audio_" … ".wav", either in any letter case.
    static bool isRecordingFileName(std::string_view fileName);
    // The name a take stopped at `utc` gets: "audio_" + the Windows file time in decimal + ".wav".
    static std::string fileNameFor(plat::SystemTime utc);
    // A recording's file: a bare name inside the recordings folder, or a full path that names a file directly in
    // it. Anything else (separators, "..", a path elsewhere) is nullopt, which reads as a missing file.
    static std::optional<std::filesystem::path> resolve(std::string_view filename);
    // Whether a side of some card of the library names the file (a bare name or a full path of it).
    static bool isNamedByACard(std::string_view filename);
    // Deletes a take that no card side names any more; one still named elsewhere stays.
    static void removeUnlessNamed(const std::string& filename);
};

} // namespace vendrel
