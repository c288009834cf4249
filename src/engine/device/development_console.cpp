/*
 * Keeps the wanted visibility in one engine-wide switch and masks it on reading, so a release
 * build records a request yet answers false.
 */
#include "engine/device/development_console.h"

#include "engine/base/global.h"
#include "engine/device/application.h"

namespace kvr::engine::DevelopmentConsole {
namespace {

struct Switch {
    bool visible = false;
};

}  // namespace

bool Visible() {
    return Application::IsDevelopmentBuild() && Global<Switch>::Get().visible;
}

void SetVisible(bool visible) {
    Global<Switch>::Get().visible = visible;
}

}  // namespace kvr::engine::DevelopmentConsole
