/*
 * Remembers the cursor state last sent to the display, so that repeated requests return early
 * without rasterising or reaching the device.
 */
#include "engine/drawing/cursor.h"

#include "engine/base/global.h"
#include "engine/device/device.h"
#include "engine/device/display.h"

namespace kvr::engine::Cursor {
namespace {

struct Shown {
    bool visible = true;
    int textureId = 0;
    Vector2 hotSpot{0};
};

Shown& shown() {
    return Global<Shown>::Get();
}

}  // namespace

bool Visible() {
    return shown().visible;
}

void SetVisible(bool visible) {
    if (std::exchange(shown().visible, visible) != visible) Device::Current().GetDisplay().SetCursorVisible(visible);
}

void Set(const Ref<Texture>& texture, Vector2 hotSpot) {
    const int textureId = texture ? texture.InstanceID() : 0;
    // Textures are compared by instance ID, with 0 for none, which means the system's cursor.
    if (textureId == shown().textureId && hotSpot == shown().hotSpot) return;
    shown().textureId = textureId;
    shown().hotSpot = hotSpot;
    const Picture picture = texture ? texture->Rasterise() : Picture();
    // The picture is a local, so the pointer holds only during this call.
    Device::Current().GetDisplay().SetCursor(texture ? &picture : nullptr, hotSpot);
}

}  // namespace kvr::engine::Cursor
