/*
 * Turns the shared shader sources into a GL program for the current context. Link first offers the
 * driver the binary kept under the same source text, and falls back to Compile, whose result it
 * then stores for a later run. The optional cache decides how much of this happens: without it,
 * lookups find nothing, Keep does nothing and each Link compiles. Programs are returned as raw GL
 * names, which the caller owns.
 */
#include "engine/drawing/gpu/programs.h"

#include <GLES3/gl3.h>

#include <array>
#include <string>
#include <string_view>

#include "engine/base/exceptions.h"
#include "engine/drawing/gpu/shaders.h"

namespace kvr::engine {
namespace {

constexpr std::string_view Version = "#version 300 es\n";
constexpr std::string_view ShapedDefine = "#define SHAPED\n";

// Compile status is not checked here: a shader that failed to compile makes the link fail, and
// Compile reports that.
void attachShader(GLuint program, GLenum stage, const char* source, bool shaped) {
    // The version line has to come before all else in GLSL, so it is the first part. The null
    // lengths below make GL read each part up to its terminating zero.
    const std::array parts{Version.data(), shaped ? ShapedDefine.data() : "", source};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, parts.size(), parts.data(), nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // Only flags the shader, which lives on while it is attached to the program.
    glDeleteShader(shader);
}

/// All that the program is made of, and so what its kept binary answers to.
std::string sourcesOf(bool shaped) {
    std::string sources(shaped ? ShapedDefine : "");
    // The zero byte marks where each source begins, so moving text from one to the other changes
    // the key.
    for (const std::string_view source : {Shaders::VertexSource, Shaders::FragmentSource}) (sources += '\0') += source;
    return sources;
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
    // OpenGL ES lets a driver report zero formats, and then there is nothing to keep.
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

}  // namespace

ProgramLinker::ProgramLinker(const std::filesystem::path& folder) {
    if (handsOutBinaries()) cache.emplace(folder, driverIdentity());
}

std::optional<ProgramCache::Binary> ProgramLinker::FindKept(bool shaped) const {
    return cache ? cache->Find(sourcesOf(shaped)) : std::nullopt;
}

unsigned ProgramLinker::Link(bool shaped, Keeping keeping) const {
    if (const std::optional<ProgramCache::Binary> kept = FindKept(shaped)) {
        // A refused binary gives zero, and control goes on to compile and store a fresh one.
        if (const GLuint program = FromBinary(*kept)) return program;
    }
    const GLuint program = Compile(shaped);
    if (!cache) return program;
    // Without a binary the program is still good, and is merely not kept.
    if (std::optional<ProgramCache::Binary> binary = BinaryOf(program)) {
        keeping == Keeping::AtOnce ? Keep(shaped, *binary) : cache->Keep(sourcesOf(shaped), std::move(*binary));
    }
    return program;
}

unsigned ProgramLinker::Compile(bool shaped) const {
    const GLuint program = glCreateProgram();
    attachShader(program, GL_VERTEX_SHADER, Shaders::VertexSource, shaped);
    attachShader(program, GL_FRAGMENT_SHADER, Shaders::FragmentSource, shaped);
    // The hint takes effect at the next link, so it has to precede it.
    if (cache) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;

    // A longer reason is cut to 1023 characters and the terminator. It is read before the program,
    // which holds the log, is deleted.
    std::array<char, 1024> reason{};
    glGetProgramInfoLog(program, reason.size(), nullptr, reason.data());
    glDeleteProgram(program);
    throw NotSupportedException(std::string("The graphics driver refuses the shaders: ") + reason.data());
}

void ProgramLinker::Keep(bool shaped, const ProgramCache::Binary& binary) const {
    if (cache) cache->Write(sourcesOf(shaped), binary);
}

std::optional<ProgramCache::Binary> ProgramLinker::BinaryOf(unsigned program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return std::nullopt;
    ProgramCache::Binary binary{.bytes = std::string(static_cast<std::size_t>(length), '\0')};
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (written <= 0) return std::nullopt;
    // The driver may write less than the length it announced, so the unused tail goes.
    binary.bytes.resize(static_cast<std::size_t>(written));
    binary.format = format;
    return binary;
}

unsigned ProgramLinker::FromBinary(const ProgramCache::Binary& binary) {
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

}  // namespace kvr::engine
