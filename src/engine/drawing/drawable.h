#pragma once

#include <vector>

#include "engine/drawing/fingerprint.h"
#include "engine/maths/bounds.h"
#include "engine/scene/transform.h"

namespace kvr::engine {

class Camera;
class Painter;

/// The room that something takes in the world: a box in a space of its own.
struct Placement {
    Matrix4 localToWorld;
    Bounds box;
};

/// Anything that is drawn as a whole while it is enabled: a mesh, a sprite, a shadow, a canvas.
class Drawable : public Component {
public:
    static void Describe(Type<Drawable>& type);
    static const std::vector<Ref<Drawable>>& All();

    /// Whether that camera shows it; no camera stands for the overlay, which is drawn last.
    virtual bool IsShownBy(const Camera* camera) const;
    /// Whether it hides what lies behind it through the depth buffer.
    virtual bool IsOpaque() const { return false; }
    virtual Placement Place() const = 0;
    /// Adds the fields that decide its look; poses and activation are watched by the engine.
    virtual void AddTo(Fingerprint& print) const = 0;
    virtual void Draw(Painter& painter) = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// Lower orders are drawn first; within one order, what lies behind is.
    int sortingOrder = 0;
};

}  // namespace kvr::engine
