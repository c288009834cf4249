/*
 * Lays out root canvases, draws them and finds the graphics under a screen point. `UpdateAll`
 * brings the `tree` of each enabled root up to date and repeats layout until its fingerprint
 * settles or the passes run out. Drawing and hit tests walk the root's tree by index, where a
 * node's descendants are the nodes after it up to its `end`. A nested canvas looks up its own node
 * there, and a walk from above passes over any node that starts a sheet. A null camera stands for
 * an overlay, whose world coordinates are screen coordinates.
 */
#include "engine/canvas/canvas.h"

#include "engine/base/log.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/mask.h"
#include "engine/device/screen.h"
#include "engine/drawing/enabled_list.h"
#include "engine/drawing/painter.h"
#include "engine/scene/world.h"

namespace kvr::engine {
namespace {

/// As a graphic's hit test sees the mask on its parent.
bool missesMask(const CanvasTree::Node& node, Vector2 screenPoint, const Ref<Camera>& camera) {
    const Mask* mask = node.mask;
    if (!mask || !mask->Enabled()) return false;
    const std::optional<Vector2> local = ScreenPointToLocalPoint(*node.rect, screenPoint, camera);
    // A point whose ray does not meet the mask's plane counts as a miss.
    return !local || !mask->Area().Contains(*local);
}

float opacityAbove(const Transform& transform) {
    float opacity = 1;
    if (!transform.Parent()) return opacity;
    // Begins at the parent, as `paintNode` multiplies in the opacity of the canvas's own elements.
    // Enabled groups of 0.5 and 0.5 above give 0.25.
    for (const Ref<CanvasGroup>& group : transform.Parent()->sceneObject().GetComponentsInParent<CanvasGroup>()) {
        if (group->Enabled()) opacity *= group->Opacity();
    }
    return opacity;
}

}  // namespace

void Canvas::Describe(Type<Canvas>& type) {
    type.Base<Drawable>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("showsBackFaces", &Canvas::showsBackFaces);
}

const std::vector<Ref<Canvas>>& Canvas::All() {
    return EnabledList<Canvas>::All();
}

void Canvas::OnEnable() {
    // Returning here keeps the canvas out of the list, so `UpdateAll` does not try to lay out a
    // canvas without a rectangle.
    if (!transform().AsRect()) return Log::Error("The canvas \"" + Name() + "\" needs a RectTransform.", this);
    Drawable::OnEnable();
    EnabledList<Canvas>::Join(*this);
    if (IsRootCanvas()) fitToScreen();
}

void Canvas::OnDisable() {
    Drawable::OnDisable();
    EnabledList<Canvas>::Leave(*this);
}

void Canvas::UpdateAll() {
    // By index, because a handler that layout calls may enable another canvas.
    for (std::size_t i = 0; i < All().size(); ++i) {
        Canvas& canvas = *All()[i];
        // Nested canvases are laid out with their root. An exception from one root is logged, and
        // the others still get their turn.
        if (canvas.IsRootCanvas()) Log::Guard([&] { canvas.update(); }, &canvas);
    }
}

void Canvas::LayOutNow(RectTransform& rect) {
    // A separate tree leaves the fingerprints of the canvas alone, so the next `UpdateAll` still
    // compares with its own last layout.
    CanvasTree part;
    part.Follow(rect);
    Fingerprint fields = part.FieldsThatLayoutReads();
    part.LayOut(fields);
}

Ref<Canvas> Canvas::Of(const Transform& transform) {
    return transform.sceneObject().GetComponentInParent<Canvas>(Inactive::Include);
}

Canvas& Canvas::RootCanvas() const {
    // The answer is kept until the world's revision changes. The canvases above keep theirs too,
    // so the recursion seldom climbs far.
    if (!root || rootRevision != World::Get().Revision()) {
        const Ref<Canvas> above = transform().Parent() ? Of(*transform().Parent()) : nullptr;
        // A canvas above that has no RectTransform is passed over as a root, and this one becomes
        // its own.
        root = above && above->transform().AsRect() ? &above->RootCanvas() : const_cast<Canvas*>(this);
        rootRevision = World::Get().Revision();
    }
    return *root;
}

Ref<Camera> Canvas::EventCamera() const {
    if (IsOverlay()) return nullptr;
    return RootCanvas().worldCamera ? RootCanvas().worldCamera : Camera::Main();
}

Rect Canvas::PixelRect() const {
    const Ref<Camera> camera = EventCamera();
    return camera ? camera->PixelRect() : Rect::FromMinMax(Vector2(0), Screen::Size());
}

float Canvas::ScaleFactor() const {
    const Ref<CanvasScaler> scaler = RootCanvas().GetComponent<CanvasScaler>();
    return IsOverlay() && scaler && scaler->Enabled() ? scaler->ScaleFor(Screen::Size()) : 1;
}

void Canvas::update() {
    // A fitter may take a width from a height, which the widths around it learn only in another pass.
    constexpr int mostPasses = 3;
    fitToScreen();
    // Passes 0, 1 and 2 may lay out; pass 3 only records the fingerprint and returns. The canvas
    // is checked before each pass because a handler called by layout may have destroyed it.
    for (int pass = 0; IsAlive(); ++pass) {
        tree.FollowHierarchy(rectTransform());
        // Rectangles and elements other than those laid out last are laid out whatever the poses, so that these are
        // read once, after layout, rather than also before it.
        const bool restructured = pass == 0 && tree.Structure() != laidOutStructure;
        if (!restructured) tree.FollowPoses();
        Fingerprint fields = tree.FieldsThatLayoutReads();
        if (!restructured) {
            const Fingerprint print = tree.LayoutPrint(fields);
            laidOutStructure = tree.Structure();
            // The new fingerprint is stored even when it differs, so the next pass compares with
            // the state before its own layout.
            if (std::exchange(laidOut, print) == print || pass == mostPasses) return;
        }
        // False asks for another pass to compare the outcome; true means that the layout is final.
        if (!tree.LayOut(fields)) continue;
        // Another pass would read what this one read and write what it wrote, so there is none.
        tree.Follow(rectTransform());
        laidOut = tree.LayoutPrint(fields);
        laidOutStructure = tree.Structure();
        return;
    }
}

void Canvas::fitToScreen() {
    if (!IsOverlay()) return;
    RectTransform& rect = rectTransform();
    const Vector2 screen = Screen::Size();
    const float scale = ScaleFactor();
    // On a screen of 1920 x 1080 with scale 1.5, the rectangle gets the size 1280 x 720, and a
    // pivot of (0.5, 0.5) lands on (960, 540). Each setter below is called only on a difference,
    // so a canvas that fits is not written to.
    const Vector3 pivot{screen * rect.Pivot(), 0};
    if (rect.LocalScale() != Vector3(scale)) rect.SetLocalScale(Vector3(scale));
    if (rect.SizeDelta() != screen / scale) rect.SetSizeDelta(screen / scale);
    if (Distance(rect.Position(), pivot) > 1e-3F) rect.SetPosition(pivot);
}

std::optional<std::size_t> Canvas::findNode() const {
    Canvas& top = RootCanvas();
    // The tree must follow the hierarchy before the search, or the index could name a node of an
    // earlier state. It holds only until the tree changes again.
    top.tree.Follow(top.rectTransform());
    const std::vector<CanvasTree::Node>& nodes = top.tree.Nodes();
    const auto found = std::ranges::find_if(nodes, [&](const CanvasTree::Node& node) { return node.canvas == this; });
    return found == nodes.end() ? std::nullopt : std::optional<std::size_t>(found - nodes.begin());
}

std::vector<Ref<Graphic>> Canvas::GraphicsAt(Vector2 screenPoint) {
    std::vector<Ref<Graphic>> hits;
    ForEachGraphicAt(screenPoint, [&](Graphic& graphic) { hits.emplace_back(graphic); });
    return hits;
}

void Canvas::ForEachGraphicAt(Vector2 screenPoint, FunctionRef<void(Graphic&)> visit) {
    const std::optional<std::size_t> first = isSheet() && IsActiveAndEnabled() ? findNode() : std::nullopt;
    if (!first) return;
    const CanvasTree& whole = RootCanvas().tree;
    const Ref<Camera> camera = EventCamera();
    // Kept between calls to reuse its memory, hence cleared first.
    std::vector<Graphic*>& hits = Global<std::vector<Graphic*>>::Get();
    hits.clear();
    for (std::size_t i = *first; i < whole.Nodes()[*first].end;) {
        const CanvasTree::Node& node = whole.Nodes()[i];
        // The canvas's own node may start a sheet as well, so it is exempt; otherwise the walk
        // would end at once.
        if (i != *first && node.StartsSheet()) {
            i = node.end;
            continue;
        }
        for (CanvasElement* element : whole.ElementsOf(node)) {
            auto* graphic = dynamic_cast<Graphic*>(element);
            if (graphic && graphic->raycastTarget && graphic->IsHitAt(screenPoint, *this, camera))
                hits.push_back(graphic);
        }
        // Nothing below a mask that the point misses can be hit, so a long list scrolled out of view costs nothing.
        i = missesMask(node, screenPoint, camera) ? node.end : i + 1;
    }
    // Painting goes through the tree forwards, so walking backwards visits the topmost graphic
    // first.
    for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) visit(**hit);
}

bool Canvas::IsShownBy(const Camera* camera) const {
    if (!isSheet() || !RootCanvas().Enabled()) return false;
    // An overlay belongs to the drawing that has no camera.
    return IsOverlay() ? camera == nullptr : Drawable::IsShownBy(camera);
}

Placement Canvas::Place() const {
    const Rect& rect = rectTransform().LocalRect();
    return {transform().LocalToWorld(), Bounds::FromMinMax({rect.Min(), 0}, {rect.Max(), 0})};
}

void Canvas::AddTo(Fingerprint& print) const {
    // `laidOut` brings in what layout depends on, so a change there also changes the look.
    print.Add(laidOut, renderMode, overrideSorting, showsBackFaces);
    // The look of every graphic, which layout leaves out; a nested canvas is drawn as part of its root's.
    if (IsRootCanvas()) print.Add(tree.Print());
}

void Canvas::Draw(Painter& painter) {
    // Set before painting starts, because `paintNode` only multiplies the alpha it finds.
    painter.state.alpha = opacityAbove(transform());
    if (const std::optional<std::size_t> index = findNode()) paintNode(painter, *index);
}

void Canvas::paintNode(Painter& painter, std::size_t index) const {
    // `root` can be read directly, since `findNode` has just resolved it through `RootCanvas`.
    const CanvasTree& whole = root->tree;
    const CanvasTree::Node& node = whole.Nodes()[index];
    const std::span elements = whole.ElementsOf(node);
    for (const CanvasElement* element : elements) painter.state.alpha *= element->Opacity();
    // Children can only multiply the alpha further, so nothing below would show either.
    if (painter.state.alpha <= 0) return;

    if (!elements.empty()) painter.SetSpace(node.rect->LocalToWorld(), node.rect->LocalRect().Center());
    if (showsBackFaces || painter.SeesFront()) {
        for (CanvasElement* element : elements) element->Paint(painter);
    }
    // Follows the painting, so that elements confine their children but not themselves;
    // `inherited` is taken afterwards to include it.
    for (const CanvasElement* element : elements) element->Confine(painter);

    const Painter::State inherited = painter.state;
    // Jumps from child to child: with children at 1 (end 4) and 4 (end 6), it visits 1 and 4, and
    // the recursion handles 2, 3 and 5.
    for (std::size_t child = index + 1; child < node.end; child = whole.Nodes()[child].end) {
        if (!whole.Nodes()[child].StartsSheet()) paintNode(painter, child);
        // Undoes what the child did to the state, which would otherwise reach its siblings.
        painter.state = inherited;
    }
}

std::optional<Vector2> ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screenPoint,
                                               const Ref<Camera>& camera) {
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray({screenPoint, 0}, Axis::Forward);
    // From the two axes alone, so that a rectangle scaled to nothing in z still has a plane.
    Matrix4 toWorld = rect.LocalToWorld();
    // The third column becomes the reversed ray, so solving gives the local x and y and, in z, the
    // distance along the ray. For a rectangle at (100, 50, 0) with scale 2 and no camera, the
    // point (120, 60) gives (10, 5) and distance 0.
    toWorld[2] = Vector4(-ray.direction, 0);
    const Vector4 solution = Inverse(toWorld) * Vector4(ray.origin, 1);
    // With a camera the plane must lie ahead of the ray's origin. An overlay usually lies in the
    // screen plane itself, at distance 0, so there the distance is not tested.
    const bool meets = solution.w != 0 && (!camera || solution.z > 0);
    return meets ? std::optional(Vector2(solution)) : std::nullopt;
}

bool RectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Ref<Camera>& camera) {
    const std::optional<Vector2> local = ScreenPointToLocalPoint(rect, screenPoint, camera);
    return local && rect.LocalRect().Contains(*local);
}

Vector2 WorldToScreenPoint(const Ref<Camera>& camera, Vector3 point) {
    return camera ? camera->WorldToScreenPoint(point) : point;
}

}  // namespace kvr::engine
