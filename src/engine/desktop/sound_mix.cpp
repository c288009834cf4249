/*
 * Decodes clips to the one format that the device plays, and mixes the ones that play into the
 * device's stream. `DecodeSound` picks a decoder by the first bytes and passes the result to
 * `convert`, so the mixer can add bytes without regard to rate or layout. A channel goes from
 * `Take` to `Play`, loses its samples when `Mix` reaches their end, and can be used anew after
 * `Give`. One mutex guards all the channels, which point to the samples rather than copy them.
 */
#include "engine/desktop/sound_mix.h"

#include <fmt/core.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/base/loaded_library.h"
#include "engine/base/log.h"

namespace kvr::engine {
namespace {

/// Samples as they were decoded, before their conversion to the device's format.
struct Decoded {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int rate = 0;
    std::vector<std::uint8_t> bytes;
};

/// The Vorbis file library, loaded when the first Ogg clip is decoded and kept from then on.
struct Vorbis {
    decltype(&ov_open_callbacks) open;
    decltype(&ov_info) info;
    decltype(&ov_read) read;
    decltype(&ov_clear) clear;

    /// Null, with the reason logged once, when the library or one of its functions is missing. Any thread.
    static const Vorbis* Get() {
        // A local static is initialized once, even when several workers arrive together. A failed
        // load is kept too, so later Ogg clips get null without another try.
        static const std::optional<Vorbis> loaded = load();
        return loaded ? &*loaded : nullptr;
    }

private:
    static std::optional<Vorbis> load() {
        LoadedLibrary library("libvorbisfile.so.3");
        Vorbis vorbis{};
        if (library.Find(vorbis.open, "ov_open_callbacks") && library.Find(vorbis.info, "ov_info") &&
            library.Find(vorbis.read, "ov_read") && library.Find(vorbis.clear, "ov_clear")) {
            return vorbis;
        }
        Log::Info(fmt::format("There is no Vorbis decoder, so Ogg sounds are silent: {}", library.Error()));
        return std::nullopt;
    }
};

struct Unread {
    const std::string& bytes;
    std::size_t position = 0;
};

// Serves the decoder as `fread` would and returns the number of whole items. With 100 bytes left
// and 4096 items of 1 byte wanted, it copies 100 and returns 100; the next call returns 0, the end
// of the data.
std::size_t readFrom(void* into, std::size_t size, std::size_t count, void* source) {
    auto& unread = *static_cast<Unread*>(source);
    const std::size_t length = std::min(size * count, unread.bytes.size() - unread.position);
    std::memcpy(into, unread.bytes.data() + unread.position, length);
    unread.position += length;
    return size == 0 ? 0 : length / size;
}

/// Whether the Ogg pages run to the end of the bytes, and the last one ends its stream. The decoder takes a stream that
/// breaks off at a page's edge for a whole one.
bool endsWhole(const std::string& bytes) {
    constexpr std::size_t HeaderSize = 27;
    std::size_t at = 0;
    bool ended = false;
    while (at + HeaderSize <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const auto byteAt = [&](std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); };
        // The last of the 27 header bytes counts the segments; a table with one size byte for each
        // follows, then the data. With sizes 255 and 10, the page takes 27 + 2 + 265 = 294 bytes.
        const std::size_t segments = byteAt(at + HeaderSize - 1);
        if (at + HeaderSize + segments > bytes.size()) return false;
        std::size_t length = HeaderSize + segments;
        for (std::size_t segment = 0; segment < segments; ++segment) length += byteAt(at + HeaderSize + segment);
        constexpr unsigned EndOfStream = 4;
        ended = (byteAt(at + 5) & EndOfStream) != 0;
        at += length;
    }
    // Data cut off in the last page puts `at` beyond the end, and trailing bytes that are no page
    // leave it short of the end.
    return at == bytes.size() && ended;
}

std::optional<Decoded> decodeVorbis(const std::string& name, const std::string& bytes) {
    const Vorbis* vorbis = Vorbis::Get();
    if (!vorbis) return std::nullopt;
    Unread unread{bytes};
    OggVorbis_File file;
    // Without a seek, the file is read as a stream, once from its start.
    if (vorbis->open(&unread, &file, nullptr, 0, ov_callbacks{readFrom, nullptr, nullptr, nullptr}) != 0) {
        Log::Warning(fmt::format("The sound \"{}\" is damaged: not an Ogg Vorbis stream", name));
        return std::nullopt;
    }
    const vorbis_info* info = vorbis->info(&file, -1);
    Decoded decoded{AUDIO_S16SYS, info->channels, static_cast<int>(info->rate), {}};
    constexpr int BigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    std::array<char, 16384> buffer;
    for (;;) {
        int link = 0;
        // Asks for signed 16-bit samples in the machine's byte order, to match `AUDIO_S16SYS`
        // above. The result counts bytes and may be less than the buffer holds.
        const long read = vorbis->read(&file, buffer.data(), static_cast<int>(buffer.size()), BigEndian, 2, 1, &link);
        if (read == 0) break;
        // A hole is a page lost in the middle: the rest still plays.
        if (read == OV_HOLE) continue;
        if (read < 0) {
            vorbis->clear(&file);
            Log::Warning(fmt::format("The sound \"{}\" is damaged: its Vorbis stream breaks off", name));
            return std::nullopt;
        }
        decoded.bytes.insert(decoded.bytes.end(), buffer.begin(), buffer.begin() + read);
    }
    vorbis->clear(&file);
    // What there is still plays.
    if (!endsWhole(bytes)) Log::Warning(fmt::format("The sound \"{}\" is damaged: it is cut short", name));
    return decoded;
}

std::optional<Decoded> decodeWave(const std::string& name, const std::string& bytes) {
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the memory stream, also when loading fails. SDL allocates `samples`,
    // so they are copied and then freed by SDL's own call.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &samples,
                        &length)) {
        Log::Warning(fmt::format("The sound \"{}\" is damaged: {}", name, SDL_GetError()));
        return std::nullopt;
    }
    Decoded decoded{spec.format, spec.channels, spec.freq, {samples, samples + length}};
    SDL_FreeWAV(samples);
    return decoded;
}

std::optional<std::vector<std::uint8_t>> convert(const std::string& name, Decoded decoded) {
    SDL_AudioCVT converter;
    const int needed = SDL_BuildAudioCVT(&converter, decoded.format, static_cast<Uint8>(decoded.channels), decoded.rate,
                                         SoundFormat::Format, SoundFormat::Channels, SoundFormat::Rate);
    if (needed < 0) {
        Log::Warning(fmt::format("The sound \"{}\" is damaged: {}", name, SDL_GetError()));
        return std::nullopt;
    }
    std::vector<std::uint8_t>& samples = decoded.bytes;
    // A clip without samples stays an empty sound here and does not count as damaged.
    if (needed == 0 || samples.empty()) return std::move(samples);
    // The converter works in place, in a buffer sized for its worst case.
    converter.len = static_cast<int>(samples.size());
    // `len_mult` bounds the growth during the work, and `len_cvt` is the length of the result:
    // 1000 bytes of 16-bit mono at 24000 Hz end as about 4000, doubled for the channels and again
    // for the rate. `buf` is set after the resize, which may move the bytes.
    samples.resize(samples.size() * static_cast<std::size_t>(converter.len_mult));
    converter.buf = samples.data();
    if (SDL_ConvertAudio(&converter) != 0) {
        Log::Warning(fmt::format("The sound \"{}\" is damaged: {}", name, SDL_GetError()));
        return std::nullopt;
    }
    samples.resize(static_cast<std::size_t>(converter.len_cvt));
    samples.shrink_to_fit();
    return std::move(samples);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeSound(const std::string& name, const std::string& bytes) {
    std::optional<Decoded> decoded = bytes.starts_with("OggS") ? decodeVorbis(name, bytes) : decodeWave(name, bytes);
    if (!decoded) return std::nullopt;
    return convert(name, std::move(*decoded));
}

std::optional<int> SoundChannels::Take() {
    const std::scoped_lock lock(mutex);
    const auto free = std::ranges::find(channels, false, &Channel::taken);
    if (free == channels.end()) return std::nullopt;
    *free = Channel{.taken = true};
    return static_cast<int>(free - channels.begin());
}

// Drops the pointer to the samples under the lock that `Mix` holds while it reads them, so once
// this returns the device's thread is done with them.
void SoundChannels::Give(int channel) {
    const std::scoped_lock lock(mutex);
    channels.at(channel) = Channel{};
}

bool SoundChannels::AnyTaken() const {
    const std::scoped_lock lock(mutex);
    return std::ranges::find(channels, true, &Channel::taken) != channels.end();
}

void SoundChannels::Play(int channel, const std::vector<std::uint8_t>& samples, bool loop, float volume) {
    const std::scoped_lock lock(mutex);
    Channel& playing = channels.at(channel);
    playing.samples = &samples;
    playing.position = 0;
    playing.loop = loop;
    playing.volume = scaled(volume);
}

void SoundChannels::SetVolume(int channel, float volume) {
    const std::scoped_lock lock(mutex);
    channels.at(channel).volume = scaled(volume);
}

// A paused channel keeps its samples and position, so `IsPlaying` stays true and the sound later
// goes on from there.
void SoundChannels::SetPaused(int channel, bool paused) {
    const std::scoped_lock lock(mutex);
    channels.at(channel).paused = paused;
}

bool SoundChannels::IsPlaying(int channel) const {
    const std::scoped_lock lock(mutex);
    return channels.at(channel).samples != nullptr;
}

void SoundChannels::Mix(std::uint8_t* stream, int length) {
    // The mixing below adds to what the stream holds, so it must start as silence.
    std::memset(stream, 0, static_cast<std::size_t>(length));
    const std::scoped_lock lock(mutex);
    for (Channel& channel : channels) {
        if (!channel.samples || channel.paused) continue;
        const std::vector<std::uint8_t>& samples = *channel.samples;
        std::size_t mixed = 0;
        // Each turn runs to the end of the buffer or of the samples, whichever is nearer. In a
        // buffer of 8192 bytes, a loop of 6000 gives 6000, starts over and gives 2192; the next
        // buffer goes on from 2192.
        while (mixed < static_cast<std::size_t>(length)) {
            if (channel.position >= samples.size()) {
                // An empty loop must stop here too: its parts would be 0 bytes long and the
                // `while` would not end.
                if (!channel.loop || samples.empty()) {
                    channel.samples = nullptr;
                    break;
                }
                channel.position = 0;
            }
            const std::size_t part =
                std::min(static_cast<std::size_t>(length) - mixed, samples.size() - channel.position);
            SDL_MixAudioFormat(stream + mixed, samples.data() + channel.position, SoundFormat::Format,
                               static_cast<Uint32>(part), channel.volume);
            mixed += part;
            channel.position += part;
        }
        // A sound that ends exactly with the buffer is over now, not a buffer later.
        if (channel.samples && !channel.loop && channel.position >= samples.size()) channel.samples = nullptr;
    }
}

// Rounds to SDL's steps from 0 to 128, then clamps: 0.5 gives 64, and 1.5 gives 192, which becomes
// 128.
int SoundChannels::scaled(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * FullVolume)), 0, FullVolume);
}

}  // namespace kvr::engine
