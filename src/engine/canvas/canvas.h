#pragma once

#include <optional>
#include <vector>

#include "engine/canvas/canvas_tree.h"
#include "engine/drawing/camera.h"
#include "engine/drawing/drawable.h"

namespace kvr::engine {

class Graphic;

BOOST_DEFINE_ENUM_CLASS(RenderMode, Overlay, WorldSpace)

/// Lays out and draws the graphics below it, parents first. An overlay canvas covers the screen, and its world
/// coordinates are pixels. A canvas below another one takes that root's mode and camera; disabling it hides its part.
class Canvas final : public Drawable {
public:
    static void Describe(Type<Canvas>& type);

    /// The enabled canvases.
    static const std::vector<Ref<Canvas>>& All();
    /// Brings the size and layout of every canvas up to date. The engine does it before the late handlers and before
    /// drawing; it costs little when nothing has changed.
    static void UpdateAll();
    /// Lays out a rectangle and all below it at once, whether or not it is on a canvas.
    static void LayOutNow(RectTransform& rect);
    /// The nearest canvas at or above a transform.
    static Ref<Canvas> Of(const Transform& transform);

    Canvas& RootCanvas() const;
    bool IsRootCanvas() const { return &RootCanvas() == this; }
    bool IsOverlay() const { return RootCanvas().renderMode == RenderMode::Overlay; }
    /// The camera through which screen points reach it: none for an overlay, else its world camera or the main one.
    Ref<Camera> EventCamera() const;
    Rect PixelRect() const;
    /// The pixels to a unit of an overlay.
    float ScaleFactor() const;

    /// The ray-cast targets under a screen point, topmost first. A nested canvas that overrides sorting answers for
    /// its own part; any other nested one answers nothing, since its graphics count as its parent's.
    std::vector<Ref<Graphic>> GraphicsAt(Vector2 screenPoint);
    /// The same without a list. `visit` must neither change the hierarchy nor cast another ray.
    void ForEachGraphicAt(Vector2 screenPoint, FunctionRef<void(Graphic&)> visit);

    bool IsShownBy(const Camera* camera) const override;
    Placement Place() const override;
    void AddTo(Fingerprint& print) const override;
    void Draw(Painter& painter) override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode = RenderMode::Overlay;
    Ref<Camera> worldCamera;
    /// Gives a nested canvas a sorting order of its own, and frees it from the masks above.
    bool overrideSorting = false;
    /// In the world, a graphic that turns its back on the camera is hidden unless this is set.
    bool showsBackFaces = false;

private:
    bool isSheet() const { return overrideSorting || IsRootCanvas(); }
    void update();
    void fitToScreen();
    /// Its own node in the root's tree.
    std::optional<std::size_t> findNode() const;
    void paintNode(Painter& painter, std::size_t index) const;

    CanvasTree tree;
    Fingerprint laidOut;
    /// The tree's structure, as `laidOut` covers it.
    Fingerprint laidOutStructure;
    mutable Ref<Canvas> root;
    mutable std::uint64_t rootRevision = 0;
};

/// Where a screen point meets a rectangle's plane, in the rectangle's own space. The camera is none for an overlay.
std::optional<Vector2> ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint,
                                               const Ref<Camera>& camera);
bool RectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Ref<Camera>& camera);
Vector2 WorldToScreenPoint(const Ref<Camera>& camera, Vector3 point);

}  // namespace kvr::engine
