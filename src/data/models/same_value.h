#pragma once

#include <concepts>
#include <optional>
#include <utility>

#include "engine/maths/vector.h"

namespace kvr::data {

/// The equality that decides whether a write is a change: the type's own, except that NaN equals NaN.
/// Lists, maps and texts to localize are held by `std::shared_ptr`, and so compare by identity.
/// A type without `==` does not compile here: searches would never find its values. A record defaults its `==`.
template <class T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::floating_point<T>) {
        return a == b || (a != a && b != b);
    } else if constexpr (requires { []<class U>(const std::optional<U>&) {}(a); }) {
        return a && b ? SameValue(*a, *b) : !a && !b;
    } else if constexpr (requires { []<class F, class S>(const std::pair<F, S>&) {}(a); }) {
        return SameValue(a.first, b.first) && SameValue(a.second, b.second);
    } else if constexpr (std::same_as<T, engine::Vector2> || std::same_as<T, engine::Vector3>) {
        for (int axis = 0; axis < T::length(); ++axis) {
            if (!SameValue(a[axis], b[axis])) return false;
        }
        return true;
    } else {
        static_assert(requires { a == b; }, "an element type needs ==; a record can default it");
        return a == b;
    }
}

/// Stores the value unless it is the same as the field's; true when it stored it.
template <class T>
bool StoreIfChanged(T& field, std::type_identity_t<T> value) {
    if (SameValue(field, value)) return false;
    field = std::move(value);
    return true;
}

}  // namespace kvr::data
