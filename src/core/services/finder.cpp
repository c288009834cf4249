#include "core/services/finder.h"

#include "engine/assets/scenes.h"

namespace kvr::core {

using namespace engine;

FastFindOneCache::FastFindOneCache()
    : sceneLoads(Scenes::Loaded().Subscribe([this](const std::string&, LoadSceneMode) { ++generation; })) {}

void FastFindOneCache::Clear() {
    ++Global<FastFindOneCache>::Get().generation;
}

void FastFindOneCache::throwNotFound(const std::type_info& type) {
    throw InvalidOperationException(TypeOf(type).fullName + " could not be found.");
}

Component* FastFindOneCache::longFind(FunctionRef<bool(Component&)> matches) {
    Component* found = nullptr;
    Scenes::FindObject([&](SceneObject& object) {
        if (object.tag != Finder::TAG) return false;
        found = object.FindComponent(SceneObject::Where::Here, Inactive::Include, matches);
        return found != nullptr;
    });
    return found;
}

void Finder::ThrowNotFound(const std::type_info& type) {
    throw InvalidOperationException("Could not find " + TypeOf(type).name);
}

void Finder::ClearCache() {
    FastFindOneCache::Clear();
}

}  // namespace kvr::core
