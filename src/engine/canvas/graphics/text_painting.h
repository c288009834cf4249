#pragma once

#include "engine/drawing/painter.h"
#include "engine/drawing/pictures/sprite.h"
#include "engine/text/text_block.h"

namespace kvr::engine {

struct TextInk {
    /// For the spans without a colour of their own; its alpha applies to all.
    Color color;
    Color tint = Color::White;
    bool italic = false;
    /// The glyphs from this byte of the text on are left out.
    std::size_t visibleBytes = 0;
    const SpriteAtlas* icons = nullptr;
};

/// Paints a block whose upper left corner is at `origin`. Where the space is pixel-aligned, glyphs are rasterised at
/// their exact size and place; elsewhere somewhat larger, so that they stay sharp when turned.
void PaintText(Painter& painter, const ShapedText& text, const TextBlock& block, Vector2 origin, const TextInk& ink);

}  // namespace kvr::engine
