/*
 * Answers the app's questions about its device from plain public fields and notes what the app
 * asks of it, so that a test sets the one and reads the other. `TestDevice` owns the display, the
 * speakers and the phone services. Sound has a life of its own: `Start` keeps a shared record of
 * each clip and hands out a voice, which runs down on the engine's unscaled time and writes its
 * volume, pause and end into that record.
 */
#include "support/engine/test_device.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/exceptions.h"
#include "engine/device/application.h"
#include "engine/drawing/window.h"
#include "engine/files/files.h"
#include "engine/routines/main_thread.h"
#include "engine/time/time.h"
#include "support/source_folder.h"

namespace kvr::testing {

using namespace engine;

namespace {

// Shares its record with `TestSpeakers::sounds`, so a test can still read the outcome after the
// voice is destroyed.
class TestVoice final : public Voice {
public:
    TestVoice(std::shared_ptr<TestSpeakers::Sound> sound, float seconds)
        : sound(std::move(sound)), secondsLeft(seconds) {}
    ~TestVoice() override { sound->ended = true; }

    bool Update(float volume, bool paused) override {
        const float passed = Time::Unscaled() - std::exchange(lastUpdate, Time::Unscaled());
        // The record still holds the pause state of the last update, which is the one that applied
        // to the time that just passed. Storing the new state first would count a paused stretch
        // as played, or the reverse.
        if (!sound->paused) secondsLeft -= passed;
        sound->volume = volume;
        sound->paused = paused;
        return secondsLeft > 0;
    }

private:
    std::shared_ptr<TestSpeakers::Sound> sound;
    float secondsLeft;
    float lastUpdate = Time::Unscaled();
};

}  // namespace

Vector2Int TestDisplay::Size() const {
    // An open window wins, so the size stored by `SetMode` is answered only while there is none.
    return Window::Current() ? Window::Current()->PixelSize() : size;
}

Rect TestDisplay::SafeArea() const {
    return safeArea.value_or(Rect::FromMinMax({0, 0}, Size()));
}

void TestDisplay::SetMode(Vector2Int newSize, bool newFullScreen) {
    size = newSize;
    fullScreen = newFullScreen;
}

void TestDisplay::SetCursor(const Picture* picture, Vector2Int hotSpot) {
    cursorHotSpot = picture ? std::optional(hotSpot) : std::nullopt;
}

std::unique_ptr<Voice> TestSpeakers::Start(const AudioClip& clip, bool loop) {
    sounds.push_back(std::make_shared<Sound>(Sound{.clip = clip.Name()}));
    // Infinity less the time passed stays infinity, so a looping voice does not run out by itself
    // and ends only when it is destroyed.
    return std::make_unique<TestVoice>(sounds.back(), loop ? std::numeric_limits<float>::infinity() : clipSeconds);
}

std::vector<std::string> TestSpeakers::Played() const {
    std::vector<std::string> clips;
    for (const auto& sound : sounds) clips.push_back(sound->clip);
    return clips;
}

void TestPhoneServices::RefreshExpansionFile() {
    Post([] {
        Application::NotifyPause(true);
        Application::NotifyPause(false);
    });
}

bool TestPhoneServices::StorageMounted() const {
    if (storageSilent) throw IOException("The storage does not answer.");
    return storageMounted;
}

std::int64_t TestPhoneServices::FreeStorageBytes() const {
    if (storageSilent) throw IOException("The storage does not answer.");
    return freeStorageBytes;
}

void TestPhoneServices::RequestStoragePermission() {
    ++storagePermissionRequests;
    if (grantsStoragePermission) storagePermission = true;
}

void TestPhoneServices::SharePicture(const std::filesystem::path& picture, const std::string& text,
                                     const std::string& chooserTitle) {
    shares.push_back({picture, text, chooserTitle});
}

void TestPhoneServices::RegisterLaunchForRating(const RatingTexts& texts) {
    ratingTexts = texts;
    ++ratingLaunches;
}

void TestPhoneServices::ReportAchievement(const std::string& id, double percent, std::function<void(bool)> done) {
    achievements.emplace_back(id, percent);
    // The outcome is bound by value now: changing `achievementsSucceed` after the report does not
    // alter the answer that `done` gets.
    Post(std::bind_front(std::move(done), achievementsSucceed));
}

TestDevice::TestDevice(const std::filesystem::path& root)
    : profile{.folders = {.package = SourceFolder(),
                          .persistentData = root / "data",
                          .temporaryCache = root / "cache",
                          .preferences = root / "preferences"},
              .locale = "en-US",
              .commandLine = {"nectra"}},
      system{.deviceModel = "Test Device",
             .deviceIdentifier = "0123456789abcdef0123456789abcdef",
             .operatingSystem = "Test OS 1.0",
             .processorType = "Test Processor",
             .processorCount = 4,
             .processorMHz = 2000,
             .systemMemoryMB = 4096,
             .graphics = {.deviceName = "Test Graphics", .memoryMB = 1024}} {
    phone.expansionFolder = root / "obb";
    // Only these two folders are made here; the preferences and expansion folders are merely
    // named.
    Files::CreateFolder(profile.folders.persistentData);
    Files::CreateFolder(profile.folders.temporaryCache);
}

}  // namespace kvr::testing
