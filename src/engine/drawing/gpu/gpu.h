#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include "engine/drawing/gpu/draw_list.h"
#include "engine/drawing/gpu/program_cache.h"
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

    void Write(Vector2Int position, Picture picture);
    unsigned Name() const { return name; }
    Vector2Int Size() const { return size; }

private:
    unsigned name = 0;
    Vector2Int size;
};

/// Draws into the window. With `GpuTexture`, all that the engine asks of OpenGL.
class Gpu {
public:
    /// Keeps the linked shader programs in `programFolder`, for the next run.
    explicit Gpu(const std::filesystem::path& programFolder);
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
    unsigned loadProgram(bool shaped);

    /// None when the driver hands out no binaries.
    std::optional<ProgramCache> programCache;

    unsigned vertexArray = 0;
    std::array<unsigned, 2> buffers{};
    std::array<unsigned, 2> programs{};
};

}  // namespace kvr::engine
