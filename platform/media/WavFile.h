// WavFile: 16-bit PCM RIFF/WAVE files to and from audio clips.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/AudioClip.h"

namespace plat {

class WavFile {
public:
    static constexpr std::size_t HEADER_SIZE = 44;
    // Larger than any voice take (a minute is under 2 MB); a bigger file is not read into memory.
    static constexpr std::size_t LARGEST_FILE = std::size_t(64) << 20;

    // Whether a file's first bytes (12 at least) begin a RIFF/WAVE file.
    static bool hasSignature(std::string_view head) {
        return head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WAVE";
    }

    // One 16-bit sample: limited to -1..1, times 32767, truncated toward zero (1 gives 32767, 0.5 gives 16383).
    static std::int16_t toPcm16(float sample);
    // The whole file: the 44-byte header, then every sample of the clip in its interleaved order.
    static std::string encode(const AudioClip& clip);
    // A clip from a PCM file of 8 or 16 bits a sample (other chunks before "data" are skipped); nullptr for
    // anything else, a truncated header or no sample frames.
    static std::shared_ptr<AudioClip> decode(std::string_view bytes, std::string name = {});

    // What the header of a PCM file says, read from its first bytes alone.
    struct Format {
        std::uint32_t channels = 0, rate = 0, bits = 0;
        std::size_t dataOffset = 0; // where the samples start
        std::size_t dataSize = 0;   // the sample bytes the "data" chunk claims
        double seconds(std::size_t fileSize) const; // of the samples actually in a file of that size
    };
    // nullopt unless the bytes start a PCM file of 8 or 16 bits a sample with its "data" chunk among them.
    static std::optional<Format> readFormat(std::string_view head);
};

} // namespace plat
