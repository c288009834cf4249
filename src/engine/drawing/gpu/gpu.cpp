/*
 * Uploads pictures as premultiplied textures and draws lists of triangles with OpenGL. The
 * constructor of the drawing object sets the state that its later calls count on: the bound vertex
 * array and buffers, the blending and the scissor test. A draw then replaces the contents of both
 * buffers and walks the batches, setting program, texture and depth state for each. All of it,
 * destructors included, needs the right context to be current.
 */
#include "engine/drawing/gpu/gpu.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kvr::engine {
namespace {

/// What goes to the device at a time, so that a large picture is never copied whole.
constexpr int bandPixels = 1 << 16;

const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Locations count up from 0 in the order of these calls, so the shaders' inputs must keep the same
// order. Types other than float are normalised: a colour byte of 255 arrives as 1.0.
void describeVertex() {
    GLuint location = 0;
    const auto attribute = [&location](GLint count, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, count, type, type != GL_FLOAT, sizeof(Vertex), bufferOffset(offset));
    };
    attribute(4, GL_FLOAT, offsetof(Vertex, position));
    attribute(2, GL_FLOAT, offsetof(Vertex, uv));
    attribute(4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    attribute(4, GL_UNSIGNED_BYTE, offsetof(Vertex, borderColor));
    attribute(4, GL_FLOAT, offsetof(Vertex, offsets));
    attribute(4, GL_FLOAT, offsetof(Vertex, extents));
    attribute(4, GL_FLOAT, offsetof(Vertex, style));
}

template <class T>
void upload(GLenum target, std::span<const T> items) {
    glBufferData(target, static_cast<GLsizeiptr>(items.size_bytes()), items.data(), GL_STREAM_DRAW);
}

void apply(const DrawState& state) {
    glBindTexture(GL_TEXTURE_2D, state.texture);
    (state.depth == DepthMode::Ignore ? glDisable : glEnable)(GL_DEPTH_TEST);
    glDepthMask(state.depth == DepthMode::TestAndWrite);
}

}  // namespace

GpuTexture::GpuTexture(Vector2Int size, bool repeats) : size(size) {
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glTexParameteri(GL_TEXTURE_2D, axis, repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
}

GpuTexture::~GpuTexture() {
    glDeleteTextures(1, &name);
}

void GpuTexture::Write(Vector2Int position, const Picture& picture) {
    const int width = picture.Width();
    // A picture 2048 wide goes up in bands of 32 rows, and one wider than a whole band still goes
    // row by row. The inner max keeps a width of zero from dividing by zero.
    const int rowsPerBand = std::max(1, bandPixels / std::max(1, width));
    std::vector<Color32> band;
    for (int top = 0; top < picture.Height(); top += rowsPerBand) {
        const int rows = std::min(rowsPerBand, picture.Height() - top);
        const auto source =
            picture.Pixels().subspan(static_cast<std::size_t>(top) * width, static_cast<std::size_t>(rows) * width);
        // Copied because premultiplying works in place, and the picture must keep its straight
        // alpha.
        band.assign(source.begin(), source.end());
        WriteRows({position.x, position.y + top}, width, band);
    }
}

void GpuTexture::WriteRows(Vector2Int position, int width, std::span<Color32> rows) {
    // Also guards the division by `width` below.
    if (width <= 0 || rows.empty()) return;
    Premultiply(rows);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, position.x, position.y, width, static_cast<GLsizei>(rows.size() / width), GL_RGBA,
                    GL_UNSIGNED_BYTE, rows.data());
}

void GpuTexture::Erase() {
    const int rowsPerBand = std::max(1, bandPixels / std::max(1, size.x));
    // One clear band serves for every step; the last step may use only some of its rows.
    const std::vector<Color32> clear(static_cast<std::size_t>(rowsPerBand) * size.x);
    glBindTexture(GL_TEXTURE_2D, name);
    for (int top = 0; top < size.y; top += rowsPerBand) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, size.x, std::min(rowsPerBand, size.y - top), GL_RGBA,
                        GL_UNSIGNED_BYTE, clear.data());
    }
}

Gpu::Gpu(LinkProgram link) : link(std::move(link)) {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(buffers.size(), buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    // Must follow the binding of the vertex buffer, since each attribute remembers the buffer
    // bound when it is described.
    describeVertex();
    glEnable(GL_BLEND);
    // The source factor is one because colours come premultiplied; multiplying by alpha again
    // would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Lets a later triangle at exactly the same depth draw over an earlier one.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_SCISSOR_TEST);
}

Gpu::~Gpu() {
    for (const GLuint program : programs) glDeleteProgram(program);
    glDeleteBuffers(buffers.size(), buffers.data());
    glDeleteVertexArrays(1, &vertexArray);
}

void Gpu::SetViewport(const Rect& pixels) {
    const Vector2Int corner{RoundToInt(pixels.x), RoundToInt(pixels.y)};
    // OpenGL rejects negative sizes and would keep the previous rectangle.
    const Vector2Int size{std::max(0, RoundToInt(pixels.width)), std::max(0, RoundToInt(pixels.height))};
    glViewport(corner.x, corner.y, size.x, size.y);
    // Clearing ignores the viewport and heeds only the scissor rectangle, so both are set.
    glScissor(corner.x, corner.y, size.x, size.y);
}

void Gpu::ClearColor(const Color& color) {
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Gpu::ClearDepth() {
    // Clearing depth obeys the depth mask, which the last batch drawn may have turned off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void Gpu::Draw(const DrawList& list) {
    if (list.Batches().empty()) return;
    upload(GL_ARRAY_BUFFER, list.Vertices());
    upload(GL_ELEMENT_ARRAY_BUFFER, list.Indices());
    for (const DrawList::Batch& batch : list.Batches()) {
        glUseProgram(programFor(batch.shaped));
        apply(batch.state);
        // The offset is in bytes: a batch that starts at index 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       bufferOffset(batch.firstIndex * sizeof(std::uint32_t)));
    }
}

Picture Gpu::ReadPixels(Vector2Int size) {
    Picture picture(size);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, picture.Pixels().data());
    // OpenGL hands out the bottom row first.
    picture.FlipVertically();
    for (Color32& pixel : picture.Pixels()) pixel.a = 255;
    return picture;
}

unsigned Gpu::programFor(bool shaped) {
    // Slot 0 holds the plain program and slot 1 the shaped one; zero means not linked yet.
    GLuint& program = programs[shaped];
    if (program == 0) program = link(shaped);
    return program;
}

}  // namespace kvr::engine
