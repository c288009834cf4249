#include "engine/desktop/sound_mix.h"

#include <gmock/gmock.h>
#include <cstring>

#include "engine/files/files.h"
#include "support/logged.h"
#include "support/source_folder.h"

namespace kvr::engine {
namespace {

using Frames = std::vector<std::int16_t>;

std::vector<std::uint8_t> bytesOf(const Frames& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(std::int16_t));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

Frames samplesOf(const std::vector<std::uint8_t>& bytes) {
    Frames samples(bytes.size() / sizeof(std::int16_t));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

/// Mixes `samples` interleaved 16-bit values.
Frames mix(SoundChannels& channels, std::size_t samples) {
    std::vector<std::uint8_t> stream(samples * sizeof(std::int16_t), 0xAB);
    channels.Mix(stream.data(), static_cast<int>(stream.size()));
    return samplesOf(stream);
}

std::string fixture(const char* name) {
    return Files::ReadAll(testing::SourceFolder() / "tests/engine/desktop" / name);
}

TEST(SoundMixTest, VoicesAddUpAtTheirOwnVolumesAndEndWithTheirLastSample) {
    const auto loud = bytesOf({1000, -1000, 30000, -30000});
    const auto soft = bytesOf({300, 300, 10000, -10000, 7, -7});
    SoundChannels channels;
    const int first = *channels.Take();
    const int second = *channels.Take();
    EXPECT_NE(first, second);
    channels.Play(first, loud, false, 1);
    channels.Play(second, soft, false, 0.5F);

    // The sum is clipped, as the mixer clipped it, and what is past both ends is silence.
    EXPECT_THAT(mix(channels, 4), ::testing::ElementsAre(1150, -850, 32767, -32768));
    EXPECT_FALSE(channels.IsPlaying(first)) << "a sound that ends with the buffer is over";
    EXPECT_TRUE(channels.IsPlaying(second));
    channels.SetVolume(second, 1);
    EXPECT_THAT(mix(channels, 4), ::testing::ElementsAre(7, -7, 0, 0));
    EXPECT_FALSE(channels.IsPlaying(second));
    EXPECT_THAT(mix(channels, 2), ::testing::ElementsAre(0, 0));

    // An ended channel stays taken until its voice gives it back.
    channels.Give(first);
    EXPECT_EQ(channels.Take(), first);
    EXPECT_TRUE(channels.AnyTaken());
}

TEST(SoundMixTest, ALoopStartsAgainWithinABufferAndAPauseHoldsItsPlace) {
    const auto loop = bytesOf({1, 2, 3});
    SoundChannels channels;
    const int channel = *channels.Take();
    channels.Play(channel, loop, true, 1);
    EXPECT_THAT(mix(channels, 7), ::testing::ElementsAre(1, 2, 3, 1, 2, 3, 1));
    channels.SetPaused(channel, true);
    EXPECT_THAT(mix(channels, 2), ::testing::ElementsAre(0, 0));
    channels.SetPaused(channel, false);
    channels.SetVolume(channel, 0);
    EXPECT_THAT(mix(channels, 2), ::testing::ElementsAre(0, 0));
    channels.SetVolume(channel, 1);
    EXPECT_THAT(mix(channels, 3), ::testing::ElementsAre(1, 2, 3)) << "resumed where it was";
    EXPECT_TRUE(channels.IsPlaying(channel));
}

TEST(SoundMixTest, AllChannelsTaken) {
    SoundChannels channels;
    for (int each = 0; each < SoundChannels::Count; ++each) ASSERT_TRUE(channels.Take());
    EXPECT_EQ(channels.Take(), std::nullopt);
}

/// Frames of stereo at the device's rate whose two sides are alike, and the loudest sample.
struct Heard {
    std::size_t frames = 0;
    bool sidesAlike = true;
    int loudest = 0;
};

Heard hear(const std::vector<std::uint8_t>& bytes) {
    const Frames samples = samplesOf(bytes);
    Heard heard{samples.size() / 2};
    for (std::size_t each = 0; each + 1 < samples.size(); each += 2) {
        heard.sidesAlike = heard.sidesAlike && samples[each] == samples[each + 1];
        heard.loudest = std::max(heard.loudest, std::abs(static_cast<int>(samples[each])));
    }
    return heard;
}

TEST(SoundMixTest, WaveAndOggClipsAreConvertedToTheDevicesFormat) {
    // The tap: 2,560 frames of mono at 32 kHz. The tone: a quarter of a second of stereo at 44.1 kHz, at half volume.
    const auto tap = DecodeSound("tap", Files::ReadAll(testing::SourceFolder() / "assets/sounds/tap.wav"));
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->size() % SoundFormat::BytesPerFrame, 0);
    const Heard tapHeard = hear(*tap);
    EXPECT_NEAR(tapHeard.frames, 3840, 16);
    EXPECT_TRUE(tapHeard.sidesAlike) << "mono is heard on both sides";
    EXPECT_GT(tapHeard.loudest, 1000);

    const auto tone = DecodeSound("tone", fixture("tone.ogg"));
    ASSERT_TRUE(tone);
    const Heard toneHeard = hear(*tone);
    EXPECT_NEAR(toneHeard.frames, 12000, 64);
    EXPECT_TRUE(toneHeard.sidesAlike);
    EXPECT_NEAR(toneHeard.loudest, 16384, 1600);
}

TEST(SoundMixTest, ADamagedClipIsAWarningThatNamesIt) {
    const std::string wave = Files::ReadAll(testing::SourceFolder() / "assets/sounds/tap.wav");
    const std::string ogg = fixture("tone.ogg");
    for (const auto& [damaged, why] :
         {std::pair{wave.substr(0, 20), "a cut WAV header"}, std::pair{ogg.substr(0, 40), "a cut Ogg header"},
          std::pair{std::string("OggS") + std::string(200, 'x'), "Ogg in name only"},
          std::pair{std::string(), "nothing"}, std::pair{std::string(100, '\x7f'), "noise"}}) {
        EXPECT_EQ(DecodeSound("broken", damaged), std::nullopt) << why;
        EXPECT_EQ(testing::Logged::Take("The sound \"broken\" is damaged"), 1) << why;
    }
    // A clip cut in its audio plays what there is of it, with a warning; cut at a page's edge too, which its decoder
    // takes for an end. The tone's audio is all in its last page, so nothing of it is left.
    for (const std::size_t length : {std::size_t{4000}, std::size_t{3652}}) {
        const auto cut = DecodeSound("cut", ogg.substr(0, length));
        ASSERT_TRUE(cut) << length;
        EXPECT_LT(hear(*cut).frames, 12000 - 64) << length;
        EXPECT_EQ(testing::Logged::Take("The sound \"cut\" is damaged: it is cut short"), 1) << length;
    }
    ASSERT_TRUE(DecodeSound("whole", ogg));
    EXPECT_EQ(testing::Logged::Take("The sound \"whole\" is damaged"), 0);
}

}  // namespace
}  // namespace kvr::engine
