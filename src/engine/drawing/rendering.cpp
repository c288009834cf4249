#include "engine/drawing/rendering.h"

#include "engine/base/global.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/drawing/draw_order.h"
#include "engine/drawing/gpu/program_warm_up.h"
#include "engine/drawing/light.h"
#include "engine/drawing/painter.h"
#include "engine/drawing/window.h"
#include "engine/time/time.h"

namespace kvr::engine::Rendering {
namespace {

/// What is kept from one drawn frame to the next. It exists only beside a window.
struct Compositor {
    /// One camera's picture, or the overlay's.
    struct View {
        const Camera* camera = nullptr;
        Rect pixels;
        DrawList list;
    };

    ProgramLinker linker{Application::TemporaryCachePath() / "programs"};
    ProgramWarmUp warmUp{linker};
    Gpu gpu{[this](bool shaped) {
        ++totals.programsLinked;
        const unsigned program = warmUp.Take(shaped);
        return program ? program : linker.Link(shaped, ProgramLinker::Keeping::OnAWorker);
    }};
    TextureCache textures{Application::TemporaryCachePath() / "pictures"};
    std::vector<View> views;
    Fingerprint shown;
    /// Until when a frame waits for the workers, once the window's opening has started them, in real seconds since
    /// the engine started.
    float framesWaitForWorkersUntil = 0;
    bool behind = false;
    Statistics totals;
};

/// Apart from the compositor, which a headless engine never makes.
struct SceneLook {
    Fingerprint last;
    std::uint64_t changes = 0;
};

Rect wholeScreen() {
    return Rect::FromMinMax(Vector2(0), Screen::Size());
}

template <class T>
void addAll(Fingerprint& print) {
    for (const Ref<T>& each : T::All()) {
        print.Add(each, each->transform().LocalToWorld());
        each->AddTo(print);
    }
}

Fingerprint scenePrint() {
    Fingerprint print;
    print.Add(Screen::Size());
    addAll<Camera>(print);
    addAll<Light>(print);
    addAll<Drawable>(print);
    for (const Ref<Drawable>& each : Drawable::All()) print.Add(each->sortingOrder, each->sceneObject().layer);
    return print;
}

void paint(Compositor::View& view, const Camera* camera, TextureCache& textures) {
    view.camera = camera;
    view.pixels = camera ? camera->PixelRect() : wholeScreen();
    view.list.Clear();
    Painter painter(view.list, textures, camera, view.pixels.Size());
    for (Drawable* drawable : DrawOrderFor(camera)) {
        painter.BeginSheet(drawable->transform().LocalToWorld());
        drawable->Draw(painter);
    }
}

void paintViews(Compositor& compositor) {
    std::vector<Ref<Camera>> cameras = Camera::All();
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->depth; });
    cameras.emplace_back();  // The overlay.
    compositor.views.resize(cameras.size());
    compositor.textures.PaintFrame([&] {
        for (std::size_t i = 0; i < cameras.size(); ++i)
            paint(compositor.views[i], cameras[i].Get(), compositor.textures);
    });
}

void fill(Gpu& gpu, const Color& color) {
    gpu.SetViewport(wholeScreen());
    gpu.ClearColor(color);
}

/// Whether the frame draws with a program that a worker is still compiling the driver's code for.
bool waitsForWarmUp(const Compositor& compositor) {
    if (Time::RealSinceStart() >= compositor.framesWaitForWorkersUntil) return false;
    for (const Compositor::View& view : compositor.views) {
        for (const DrawList::Batch& batch : view.list.Batches()) {
            if (compositor.warmUp.IsWarming(batch.shaped)) return true;
        }
    }
    return false;
}

void drawViews(Compositor& compositor) {
    Gpu& gpu = compositor.gpu;
    fill(gpu, Color::Black);
    for (const Compositor::View& view : compositor.views) {
        gpu.SetViewport(view.pixels);
        if (view.camera && view.camera->backgroundColor.a > 0) gpu.ClearColor(view.camera->backgroundColor);
        if (view.camera && !view.list.Batches().empty()) gpu.ClearDepth();
        gpu.Draw(view.list);
    }
}

}  // namespace

void Prepare() {
    // A driver that takes longer than that, or whose workers stall, is left to compile on the window's thread.
    constexpr float longestWait = 2;
    if (Window::Current()) Global<Compositor>::Get().framesWaitForWorkersUntil = Time::RealSinceStart() + longestWait;
}

void DrawIfChanged() {
    Window* window = Window::Current();
    SceneLook& look = Global<SceneLook>::Get();
    if (!window) return void(++look.changes);
    Compositor& compositor = Global<Compositor>::Get();
    const Fingerprint print = scenePrint();
    if (print != look.last) {
        look.last = print;
        ++look.changes;
    }
    if (print == compositor.shown && !window->IsInvalid()) {
        compositor.behind = false;
        return;
    }

    const int drawCalls = Batch();
    // The scene goes on meanwhile, and the frame is drawn as it then is, once the driver finds what it needs.
    compositor.behind = waitsForWarmUp(compositor);
    if (compositor.behind) return;

    compositor.shown = print;
    compositor.totals.drawCalls += drawCalls;
    ++compositor.totals.framesDrawn;
    drawViews(compositor);
    window->Present();
    compositor.warmUp.FreeFinished();
}

int Batch() {
    if (!Window::Current()) return 0;
    Compositor& compositor = Global<Compositor>::Get();
    paintViews(compositor);
    std::size_t batches = 0;
    for (const Compositor::View& view : compositor.views) batches += view.list.Batches().size();
    return static_cast<int>(batches);
}

Picture ReadScreen() {
    if (!Window::Current()) return Picture(Screen::Size(), ToColor32(Color::Black));
    // What was presented cannot be read back, so the frame is drawn once more.
    Compositor& compositor = Global<Compositor>::Get();
    paintViews(compositor);
    drawViews(compositor);
    return compositor.gpu.ReadPixels(Screen::Size());
}

void ClearScreen(const Color& color) {
    Window* window = Window::Current();
    if (!window) return;
    Gpu& gpu = Global<Compositor>::Get().gpu;
    fill(gpu, color);
    gpu.ClearDepth();
    window->Present();
    window->Invalidate();
}

std::uint64_t SceneChanges() {
    return Global<SceneLook>::Get().changes;
}

bool IsBehind() {
    const Compositor* compositor = Global<Compositor>::TryGet();
    return compositor && compositor->behind;
}

Statistics Totals() {
    const Compositor* compositor = Global<Compositor>::TryGet();
    if (!compositor) return {};
    Statistics totals = compositor->totals;
    totals.memoryGivenBack = compositor->textures.TimesMemoryGivenBack();
    return totals;
}

long long TexturePixels() {
    const Compositor* compositor = Global<Compositor>::TryGet();
    return compositor ? compositor->textures.DevicePixels() : 0;
}

}  // namespace kvr::engine::Rendering
