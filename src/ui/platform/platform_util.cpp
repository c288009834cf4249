/*
 * Finds the project's `IPlatformUtil`, keeps it in a global holder and measures the screen. The
 * registered types are searched at the first request unless an object was set before, so the
 * marked class must be registered by then.
 */
#include "ui/platform/platform_util.h"

#include <cmath>

#include "core/platform/screen_resolution.h"
#include "engine/base/global.h"
#include "engine/device/screen.h"
#include "engine/types/type_registry.h"

namespace kvr::ui::PlatformUtil {

using namespace engine;

namespace {

struct Holder {
    std::shared_ptr<IPlatformUtil> projectPlatform;
};

std::shared_ptr<IPlatformUtil> findProjectPlatformUtil() {
    for (const TypeInfo* type : Types::All()) {
        // The first marked class decides; later ones aren't looked at.
        if (!type->FindMark<PlatformUtilAttribute>()) continue;
        if (!type->create) throw InvalidOperationException(type->fullName + " has no constructor without arguments.");
        const std::shared_ptr<void> made = type->create();
        void* platform = type->CastTo(TypeOf<IPlatformUtil>(), made.get());
        if (!platform) throw InvalidCastException(type->fullName + " is no IPlatformUtil.");
        // Points to the interface but shares ownership with `made`, so the deleter that came with
        // `made` is the one that runs.
        return {made, static_cast<IPlatformUtil*>(platform)};
    }
    throw InvalidOperationException("No IPlatformUtil found in project");
}

}  // namespace

IPlatformUtil& ProjectPlatform() {
    auto& platform = Global<Holder>::Get().projectPlatform;
    // If the search throws, nothing is stored and the next call searches again.
    if (!platform) platform = findProjectPlatformUtil();
    return *platform;
}

void SetProjectPlatform(std::shared_ptr<IPlatformUtil> platform) {
    if (platform) Global<Holder>::Get().projectPlatform = std::move(platform);
}

float GetDiagonalScreenSize() {
    // The diagonal in pixels divided by pixels per inch: 1600 by 1200 gives 2000, which at 200 DPI
    // is 10.
    return static_cast<float>(std::hypot(Screen::Width(), Screen::Height())) / core::ScreenResolution::DPI();
}

}  // namespace kvr::ui::PlatformUtil
