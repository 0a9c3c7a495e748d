// WavFile: the header is written field by field, little-endian whatever the machine.
#include "platform/media/WavFile.h"

#include <algorithm>
#include <cstdint>

namespace plat {
namespace {

// Turns audio clips into 16-bit PCM WAV bytes and reads 8- or 16-bit PCM files back into clips.
// Encoding emits a fixed header followed by the converted samples. Decoding first has readFormat
// walk the chunks to find the format and the sample bytes, then scales those bytes to floats; the
// byte helpers do no bounds checks, so callers check lengths first.
void put16(std::string& out, std::uint32_t value) {
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::uint32_t get16(std::string_view bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8;
}

std::uint32_t get32(std::string_view bytes, std::size_t at) {
    return get16(bytes, at) | get16(bytes, at + 2) << 16;
}

} // namespace

std::int16_t WavFile::toPcm16(float sample) {
    return std::int16_t(std::clamp(sample, -1.f, 1.f) * 32767.f);
}

std::string WavFile::encode(const AudioClip& clip) {
    const std::uint32_t channels = std::uint32_t(clip.channels()), rate = std::uint32_t(clip.frequency());
    const std::uint32_t dataBytes = std::uint32_t(clip.data().size() * 2);
    std::string out;
    out.reserve(HEADER_SIZE + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 32000 sample bytes give 36 + 32000 =
    // 32036.
    put32(out, std::uint32_t(HEADER_SIZE) - 8 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (const float sample : clip.data())
        put16(out, std::uint16_t(toPcm16(sample)));
    return out;
}

// Walks the chunks from byte 12, past the RIFF header. "fmt " must come before "data", or the
// format is still unset and the file is refused. dataSize stays as claimed, since head may hold
// only the file's start.
std::optional<WavFile::Format> WavFile::readFormat(std::string_view head) {
    if (!hasSignature(head))
        return std::nullopt;
    Format format;
    bool pcm = false;
    for (std::size_t at = 12; at + 8 <= head.size();) {
        const std::string_view id = head.substr(at, 4);
        const std::size_t size = get32(head, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && std::min(size, head.size() - body) >= 16) {
            pcm = get16(head, body) == 1;
            format.channels = get16(head, body + 2);
            format.rate = get32(head, body + 4);
            format.bits = get16(head, body + 14);
        } else if (id == "data") {
            if (!pcm || format.channels == 0 || format.rate == 0 || (format.bits != 8 && format.bits != 16))
                return std::nullopt;
            format.dataOffset = body;
            format.dataSize = size;
            return format;
        }
        // A 5-byte chunk moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1); // chunks are padded to an even length
        // Stops if the addition wrapped round, which would otherwise walk backwards.
        if (at < body)
            break;
    }
    return std::nullopt;
}

double WavFile::Format::seconds(std::size_t fileSize) const {
    // With samples from byte 44, a 16044-byte file claiming 32000 holds 16000: 0.5 seconds of
    // 16-bit mono at 16000 Hz.
    const std::size_t present = fileSize > dataOffset ? std::min(dataSize, fileSize - dataOffset) : 0;
    const std::size_t frameBytes = std::size_t(bits / 8) * channels;
    return double(present / frameBytes) / rate;
}

std::shared_ptr<AudioClip> WavFile::decode(std::string_view bytes, std::string name) {
    const std::optional<Format> format = readFormat(bytes);
    if (!format)
        return nullptr;
    const std::size_t width = format->bits / 8;
    // A short last chunk reads as it is.
    const std::size_t available = std::min(format->dataSize, bytes.size() - format->dataOffset);
    // The division drops a trailing partial frame, so the loop below never reads past the end.
    const std::size_t frames = available / (width * format->channels);
    auto clip = AudioClip::create(std::move(name), int(std::min<std::size_t>(frames, 1u << 30)),
                                  int(format->channels), int(format->rate));
    if (!clip)
        return nullptr;
    std::span<float> out = clip->data();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t from = format->dataOffset + i * width;
        // 16-bit samples are signed, so -32768 gives -1; 8-bit ones are unsigned around 128, so 0
        // gives -1 and 255 about 0.992.
        out[i] = format->bits == 16 ? float(std::int16_t(get16(bytes, from))) / 32768.f
                                    : (float(std::uint8_t(bytes[from])) - 128.f) / 128.f;
    }
    return clip;
}

} // namespace plat
