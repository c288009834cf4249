#pragma once

#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/scene/transform.h"

namespace kvr::engine {

/// A track tied to the field of one object. Numbers, vectors and colours move from key to key; flags and whole
/// numbers jump at each key.
class BoundTrack {
public:
    /// Throws when the object or the field is missing, or a key does not fit the field.
    BoundTrack(const AnimationTrack& track, const Transform& root);

    /// Notes the field's present value, for the keys that have none of their own.
    void Begin();
    void Apply(float time) const;

private:
    struct Key {
        float time;
        std::optional<Vector4> value;
        Easing easing;
    };

    void access(void* owner, std::size_t depth, bool writing, Use use) const;
    Vector4 valueAt(float time) const;

    Ref<Object> target;
    std::vector<const MemberInfo*> path;
    std::vector<Key> keys;
    Vector4 valueAtEntry{0};
};

}  // namespace kvr::engine
