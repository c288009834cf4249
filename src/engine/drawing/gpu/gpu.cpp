#include "engine/drawing/gpu/gpu.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/exceptions.h"
#include "engine/drawing/gpu/shaders.h"

namespace kvr::engine {
namespace {

const void* bufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

constexpr std::string_view Version = "#version 300 es\n";
constexpr std::string_view ShapedDefine = "#define SHAPED\n";

void attachShader(GLuint program, GLenum stage, const char* source, bool shaped) {
    const std::array parts{Version.data(), shaped ? ShapedDefine.data() : "", source};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, parts.size(), parts.data(), nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

/// All that the program is made of, and so what its kept binary answers to.
std::string sourcesOf(bool shaped) {
    std::string sources(shaped ? ShapedDefine : "");
    for (const std::string_view source : {Shaders::VertexSource, Shaders::FragmentSource}) (sources += '\0') += source;
    return sources;
}

GLuint compileProgram(bool shaped, bool retrievable) {
    const GLuint program = glCreateProgram();
    attachShader(program, GL_VERTEX_SHADER, Shaders::VertexSource, shaped);
    attachShader(program, GL_FRAGMENT_SHADER, Shaders::FragmentSource, shaped);
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;

    std::array<char, 1024> reason{};
    glGetProgramInfoLog(program, reason.size(), nullptr, reason.data());
    glDeleteProgram(program);
    throw NotSupportedException(std::string("The graphics driver refuses the shaders: ") + reason.data());
}

/// Zero when the driver refuses the binary, as it does one of an older build of itself.
GLuint programFromBinary(const ProgramCache::Binary& binary) {
    const GLuint program = glCreateProgram();
    glProgramBinary(program, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A format that the driver no longer knows is also an error, which must not linger for the next caller.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (linked) return program;
    glDeleteProgram(program);
    return 0;
}

std::optional<ProgramCache::Binary> binaryOf(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return std::nullopt;
    ProgramCache::Binary binary{.bytes = std::string(static_cast<std::size_t>(length), '\0')};
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (written <= 0) return std::nullopt;
    binary.bytes.resize(static_cast<std::size_t>(written));
    binary.format = format;
    return binary;
}

/// What tells this driver from any other, and from its other versions.
std::string driverIdentity() {
    std::string identity;
    for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const GLubyte* text = glGetString(name);
        (identity += text ? reinterpret_cast<const char*>(text) : "") += '\n';
    }
    return identity;
}

bool handsOutBinaries() {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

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

void GpuTexture::Write(Vector2Int position, Picture picture) {
    picture.Premultiply();
    glBindTexture(GL_TEXTURE_2D, name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, position.x, position.y, picture.Width(), picture.Height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, picture.Pixels().data());
}

Gpu::Gpu(const std::filesystem::path& programFolder) {
    if (handsOutBinaries()) programCache.emplace(programFolder, driverIdentity());
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(buffers.size(), buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    describeVertex();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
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
    const Vector2Int size{std::max(0, RoundToInt(pixels.width)), std::max(0, RoundToInt(pixels.height))};
    glViewport(corner.x, corner.y, size.x, size.y);
    glScissor(corner.x, corner.y, size.x, size.y);
}

void Gpu::ClearColor(const Color& color) {
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Gpu::ClearDepth() {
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
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       bufferOffset(batch.firstIndex * sizeof(std::uint32_t)));
    }
}

Picture Gpu::ReadPixels(Vector2Int size) {
    Picture picture(size);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, picture.Pixels().data());
    picture.FlipVertically();
    for (Color32& pixel : picture.Pixels()) pixel.a = 255;
    return picture;
}

unsigned Gpu::programFor(bool shaped) {
    GLuint& program = programs[shaped];
    if (program == 0) program = loadProgram(shaped);
    return program;
}

unsigned Gpu::loadProgram(bool shaped) {
    if (!programCache) return compileProgram(shaped, /*retrievable=*/false);
    const std::string sources = sourcesOf(shaped);
    if (const std::optional<ProgramCache::Binary> kept = programCache->Find(sources)) {
        if (const GLuint program = programFromBinary(*kept)) return program;
    }
    const GLuint program = compileProgram(shaped, /*retrievable=*/true);
    if (std::optional<ProgramCache::Binary> binary = binaryOf(program)) programCache->Keep(sources, std::move(*binary));
    return program;
}

}  // namespace kvr::engine
