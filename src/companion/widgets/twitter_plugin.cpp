/*
 * Saves a picture as a PNG file under the persistent data path, then hands the path and a text to
 * the phone's share service. A screenshot goes through a routine, because it has to wait for the
 * end of the frame; a texture is written and shared within the call.
 */
#include "companion/widgets/twitter_plugin.h"

#include <fmt/core.h>

#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/device/phone_services.h"
#include "engine/drawing/rendering.h"
#include "engine/files/files.h"
#include "engine/random/random.h"

namespace kvr::companion {

using namespace engine;

namespace {

void note(const std::string& message) {
    Log::Info("[TwitterPlugin] " + message);
}

std::filesystem::path newImagePath() {
    return Application::PersistentDataPath() / fmt::format("screenshot{}.png", Random::Range(0, 100'000));
}

Picture takeScreenshot() {
    constexpr Vector2Int largest(1024, 768);
    Picture screen = Rendering::ReadScreen();
    if (screen.Width() <= largest.x && screen.Height() <= largest.y) return screen;
    // Multiplying before dividing keeps the proportions in whole numbers: 2048 x 1536 gives 1024 *
    // 1536 / 2048 = 768, whereas 1536 / 2048 alone would be 0. Only the width is fixed, so 1080 x
    // 1920 becomes 1024 x 1820.
    const int height = largest.x * screen.Height() / screen.Width();
    note(fmt::format("Rescaling: {}x{}", largest.x, height));
    return screen.Scaled({largest.x, height});
}

void share(const std::filesystem::path& image, const std::string& text) {
    note("Image exists continuing...");
    PhoneServices::Current().SharePicture(image, text, "");
}

// The text is taken by value because the routine goes on after its starter has returned, when a
// reference could dangle.
Routine shareScreenshot(std::string text) {
    note("Starting tweet.");
    const std::filesystem::path path = newImagePath();
    note("Image Path:" + path.string());
    co_yield EndOfFrame;
    const std::string png = takeScreenshot().EncodePng();
    note(fmt::format("Writing PNG to disk. Size:{}", png.size()));
    Files::WriteAtomically(path, png);
    note("TakeScreenShot done!");
    share(path, text);
}

}  // namespace

void TwitterPlugin::Describe(Type<TwitterPlugin>& type) {
    type.Base<Component>()
        .Operation("ComposeTweet", &TwitterPlugin::composeText)
        .Operation("ComposeTweetWithScreenshot", &TwitterPlugin::ComposeTweetWithScreenshot);
}

void TwitterPlugin::ComposeTweet(const std::string& text, const std::string& url) {
    note(fmt::format("Sending tweet: {} url: {} , img: ", text, url));
}

void TwitterPlugin::ComposeTweetWithScreenshot(const std::string& text) {
    StartRoutine(shareScreenshot(text));
}

void TwitterPlugin::ComposeTweetWithTexture(const Texture& picture, const std::string& text) {
    const std::filesystem::path path = newImagePath();
    Log::Guard(
        [&] {
            // Writing and sharing stand in one guarded block, so an exception from the write also
            // skips the share.
            Files::WriteAtomically(path, picture.Rasterise().EncodePng());
            share(path, text);
        },
        this);
}

}  // namespace kvr::companion
