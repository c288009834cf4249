/*
 * Describes the engine's maths types for `TypeOf` and compiles the shared instantiations that
 * type_kinds.h declares as `extern`.
 */
#include "engine/types/type.h"

namespace kvr::engine {

void Describe(Type<Vector2>& type) {
    type.Named("Vector2").Field("x", &Vector2::x).Field("y", &Vector2::y);
}

void Describe(Type<Vector2Int>& type) {
    type.Named("Vector2Int").Field("x", &Vector2Int::x).Field("y", &Vector2Int::y);
}

void Describe(Type<Vector3>& type) {
    type.Named("Vector3").Field("x", &Vector3::x).Field("y", &Vector3::y).Field("z", &Vector3::z);
}

void Describe(Type<Vector4>& type) {
    type.Named("Vector4")
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w);
}

// Gives a name and no fields, so a rotation is a record whose member list stays empty.
void Describe(Type<Quaternion>& type) {
    type.Named("Quaternion");
}

// Each of these pairs with an `extern template` line in the header. An `extern` line without its
// partner here leaves users of that type with an unresolved symbol when linking.
template const TypeInfo& TypeOf<bool>();
template const TypeInfo& TypeOf<int>();
template const TypeInfo& TypeOf<float>();
template const TypeInfo& TypeOf<std::string>();
template const TypeInfo& TypeOf<std::optional<std::string>>();
template const TypeInfo& TypeOf<std::vector<std::string>>();
template const TypeInfo& TypeOf<Vector2>();
template const TypeInfo& TypeOf<Vector3>();
template const TypeInfo& TypeOf<Event<>>();

}  // namespace kvr::engine
