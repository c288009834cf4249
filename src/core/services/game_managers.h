#pragma once

#include <typeindex>
#include <typeinfo>

#include "core/client/application_quit_handler.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

namespace kvr::core {

/// Marks a component as one of the app-wide managers.
class IGameManager {
public:
    virtual ~IGameManager() = default;
};

/// Holds the managers that share its object, and hands out none once the application is quitting.
/// It belongs on the object that lasts through all scenes.
class GameManagers : public engine::Component, public IApplicationQuitHandler {
public:
    static void Describe(engine::Type<GameManagers>& type);

    /// Throws when there is none.
    static GameManagers& Get();

    /// Absent while quitting; otherwise a missing manager throws.
    template <class T>
    static engine::Ref<T> GetMgr() {
        return Get().shuttingDown ? nullptr : Get().GetManager<T>();
    }

    template <class T>
    static engine::Ref<T> TryGetMgr() {
        return Get().TryGetManager<T>();
    }

    template <class T>
    engine::Ref<T> GetManager() {
        engine::Ref<T> manager = TryGetManager<T>();
        if (!manager) throwNotFound(typeid(T));
        return manager;
    }

    /// The manager of exactly this class, or else the first that is a `T`.
    template <class T>
    engine::Ref<T> TryGetManager() {
        return find(typeid(T), [](IGameManager* each) { return dynamic_cast<T*>(each); }).template As<T>();
    }

    /// Throws `ArgumentException` for a second manager of the same class.
    void RegisterManager(const engine::Ref<IGameManager>& manager);

    void HandleApplicationQuit() override { shuttingDown = true; }
    void OnCreate() override;

private:
    [[noreturn]] static void throwNotFound(const std::type_info& type);
    engine::Ref<IGameManager> find(std::type_index type, engine::FunctionRef<bool(IGameManager*)> matches);

    engine::OrderedMap<std::type_index, engine::Ref<IGameManager>> registry;
    bool shuttingDown = false;
};

}  // namespace kvr::core
