#pragma once

#include "engine/drawing/pictures/texture.h"

/// The look of the mouse cursor. Asking again for what it already shows costs nothing.
namespace kvr::engine::Cursor {

bool Visible();
void SetVisible(bool visible);
/// No texture is the system's own cursor. The hot spot is in pixels from the picture's top left corner.
void Set(const Ref<Texture>& texture, Vector2 hotSpot = {});

}  // namespace kvr::engine::Cursor
