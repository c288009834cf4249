#pragma once

#include <string>
#include <vector>

#include "engine/types/type.h"

/// The classes that data may name. Each library adds its own in its `RegisterTypes`, before any thread starts.
namespace kvr::engine::Types {

/// Adding a class again does nothing. Classes may share a simple name; data then names them in full.
void Register(const TypeInfo& type);

template <class... T>
void Register() {
    (Register(TypeOf<T>()), ...);
}

/// By simple or full name; null when unknown. Throws for a simple name that several classes have.
const TypeInfo* Find(const std::string& name);

/// In the order of registration.
const std::vector<const TypeInfo*>& All();

}  // namespace kvr::engine::Types
