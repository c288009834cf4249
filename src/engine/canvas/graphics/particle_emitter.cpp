/*
 * Moves, ages and throws sparks once a frame and paints each as a shaded circle. `OnFrame` ages
 * the old ones before it adds new ones, so a new spark is first drawn at age 0. Positions are
 * local to the rectangle, so sparks move along with it.
 */
#include "engine/canvas/graphics/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/drawing/painter.h"
#include "engine/maths/scalar.h"
#include "engine/random/random.h"
#include "engine/time/time.h"

namespace kvr::engine {

namespace {

/// Enough for any rate a screen can show, so that a mistaken rate cannot grow the list without end.
constexpr std::size_t MaxParticles = 512;

}  // namespace

void ParticleEmitter::Describe(Type<ParticleEmitter>& type) {
    type.Base<Graphic>()
        .Field("emitting", &ParticleEmitter::emitting)
        .Field("rate", &ParticleEmitter::rate)
        .Field("life", &ParticleEmitter::life)
        .Field("speed", &ParticleEmitter::speed)
        .Field("size", &ParticleEmitter::size)
        .Field("fade", &ParticleEmitter::fade);
}

void ParticleEmitter::OnFrame() {
    const float delta = Time::Delta();
    for (Particle& particle : particles) {
        particle.age += delta;
        particle.position += particle.velocity * delta;
    }
    // Written as a negation so that an age or life that is not a number removes the spark too.
    std::erase_if(particles, [this](const Particle& particle) { return !(particle.age < life); });
    if (!emitting || !(rate > 0) || !(life > 0)) {
        owed = 0;
        return;
    }
    // Carries fractions over: a rate of 24 at 1/60 second adds 0.4 a frame, so the third frame
    // throws one and keeps 0.2.
    owed += rate * delta;
    const Vector2 centre = rectTransform().LocalRect().Center();
    for (; owed >= 1; owed -= 1) {
        // Skips the spark but still pays off what is owed, so a full list builds up no backlog to
        // burst out later.
        if (particles.size() >= MaxParticles) continue;
        const float angle = Random::Range(0.0F, 360.0F) * Deg2Rad;
        particles.push_back({centre, Vector2{std::cos(angle), std::sin(angle)} * speed, 0});
    }
}

void ParticleEmitter::AddTo(Fingerprint& print) const {
    Graphic::AddTo(print);
    print.Add(particles.size());
    // The velocity is left out because painting does not read it.
    for (const Particle& particle : particles) print.Add(particle.position, particle.age);
}

void ParticleEmitter::Paint(Painter& painter) {
    for (const Particle& particle : particles) {
        const float left = 1 - particle.age / life;
        // Shrinks from the full size to 0.4 of it: 14 at birth, 9.8 at half its life, near 5.6 at
        // the end.
        const float diameter = size * (0.4F + 0.6F * left);
        const Vector2 half{diameter / 2};
        const Rect area = Rect::FromMinMax(particle.position - half, particle.position + half);
        Color shade = color * tint;
        if (fade) shade.a *= left;
        if (shade.a <= 0 || !painter.MayShow(area)) continue;
        painter.FillShape(Brush{.shape = RoundedRect{area, diameter / 2}, .color = shade});
    }
}

}  // namespace kvr::engine
