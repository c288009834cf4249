#pragma once

#include <vector>

#include "engine/canvas/graphics/graphic.h"

namespace kvr::engine {

/// Round sparks thrown from the centre of its rectangle, which shrink and fade over their life. New ones come only
/// while `emitting` is set; those thrown live on. Lengths are canvas units.
class ParticleEmitter final : public Graphic {
public:
    static void Describe(Type<ParticleEmitter>& type);

    int ParticleCount() const { return static_cast<int>(particles.size()); }

    void OnFrame() override;
    void OnDisable() override { particles.clear(); }
    void AddTo(Fingerprint& print) const override;
    void Paint(Painter& painter) override;

    bool emitting = true;
    /// Sparks a second.
    float rate = 24;
    /// Seconds that each lives.
    float life = 0.7F;
    /// Units a second, in a random direction.
    float speed = 90;
    /// The diameter of a new spark.
    float size = 14;
    /// Whether sparks grow transparent as they age.
    bool fade = true;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
    };

    std::vector<Particle> particles;
    float owed = 0;
};

}  // namespace kvr::engine
