// The yardstick for launch time and memory: the least that any program pays for a window like the app's.
//
//     bare_window [--triangle PROGRAM_FILE] [width height]
//
// Prints "first frame" once that frame is shown, and exits. With `--triangle`, the frame also draws one triangle of
// one colour, which shows what the graphics driver costs as soon as anything at all is drawn. Like the app, it keeps
// the linked program in the file and, when the driver takes it back, draws without compiling.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

GLuint compiled(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

bool linked(GLuint program) {
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

bool loadProgram(GLuint program, const char* file) {
    std::ifstream in(file, std::ios::binary);
    GLenum format = 0;
    if (!in.read(reinterpret_cast<char*>(&format), sizeof format)) return false;
    const std::string binary{std::istreambuf_iterator<char>(in), {}};
    glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
    return linked(program);
}

void keepProgram(GLuint program, const char* file) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    std::string binary(static_cast<std::size_t>(length), '\0');
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, binary.data());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&format), sizeof format).write(binary.data(), length);
}

void drawTriangle(const char* programFile) {
    const GLuint program = glCreateProgram();
    if (!loadProgram(program, programFile)) {
        glAttachShader(program, compiled(GL_VERTEX_SHADER,
                                         "#version 300 es\n"
                                         "in vec2 corner;\n"
                                         "void main() { gl_Position = vec4(corner, 0.0, 1.0); }\n"));
        glAttachShader(program, compiled(GL_FRAGMENT_SHADER,
                                         "#version 300 es\n"
                                         "precision mediump float;\n"
                                         "out vec4 colour;\n"
                                         "void main() { colour = vec4(1.0, 0.5, 0.2, 1.0); }\n"));
        glBindAttribLocation(program, 0, "corner");
        glLinkProgram(program);
        keepProgram(program, programFile);
    }
    glUseProgram(program);
    const float corners[] = {-1, -1, 1, -1, 0, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

int main(int argc, char** argv) {
    const char* programFile = argc > 2 && std::strcmp(argv[1], "--triangle") == 0 ? argv[2] : nullptr;
    if (programFile) argc -= 2, argv += 2;
    const int width = argc == 3 ? std::atoi(argv[1]) : 1280;
    const int height = argc == 3 ? std::atoi(argv[2]) : 720;

    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GL_CreateContext(window)) {
        std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
        return EXIT_FAILURE;
    }

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (programFile) drawTriangle(programFile);
    SDL_GL_SwapWindow(window);
    glFinish();
    std::puts("first frame");
    std::fflush(stdout);
    SDL_Quit();
}
