#pragma once

#include <array>
#include <functional>

#include "engine/drawing/gpu/draw_list.h"
#include "engine/drawing/pictures/picture.h"
#include "engine/maths/rect.h"

namespace kvr::engine {

/// Pixels on the graphics device, premultiplied and filtered bilinearly.
class GpuTexture {
public:
    /// Its contents are undefined until written.
    GpuTexture(Vector2Int size, bool repeats);
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;
    ~GpuTexture();

    /// Premultiplies a band of rows at a time, so that a large picture is never held twice.
    void Write(Vector2Int position, const Picture& picture);
    /// Writes whole rows of `width` pixels with straight alpha, which it premultiplies in place.
    void WriteRows(Vector2Int position, int width, std::span<Color32> rows);
    /// Makes every pixel clear, as in a texture just made.
    void Erase();
    unsigned Name() const { return name; }
    Vector2Int Size() const { return size; }

private:
    unsigned name = 0;
    Vector2Int size;
};

/// Draws into the window. With `GpuTexture`, all that the engine asks of OpenGL.
class Gpu {
public:
    /// Answers the shaped program, or the plain one, linked in the current context.
    using LinkProgram = std::function<unsigned(bool shaped)>;

    /// Draws in the current context, and links each program the first time that a draw needs it.
    explicit Gpu(LinkProgram link);
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;
    ~Gpu();

    /// Confines clearing and drawing to a rectangle of pixels.
    void SetViewport(const Rect& pixels);
    void ClearColor(const Color& color);
    void ClearDepth();
    /// One draw call for each batch.
    void Draw(const DrawList& list);
    /// What has been drawn and not yet presented, opaque.
    Picture ReadPixels(Vector2Int size);

private:
    unsigned programFor(bool shaped);

    LinkProgram link;
    unsigned vertexArray = 0;
    std::array<unsigned, 2> buffers{};
    std::array<unsigned, 2> programs{};
};

}  // namespace kvr::engine
