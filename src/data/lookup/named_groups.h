#pragma once

#include <string>
#include <vector>

#include "data/lookup/local_data_manager.h"
#include "engine/drawing/drawable.h"
#include "engine/scene/component.h"

namespace kvr::data {

/// Things under a text key, as scene data gives them.
template <class T>
struct NamedGroup {
    static void Describe(engine::Type<NamedGroup>& type) {
        type.Field("key", &NamedGroup::key).Field("Items", &NamedGroup::Items);
    }

    const std::string& GetKey() const { return key; }

    std::string key;
    std::vector<T> Items;
};

/// A component that serves named groups by key.
template <class T>
class NamedGroupHelper : public engine::Component {
public:
    /// Null for an unknown key.
    const NamedGroup<T>* GetGroup(const std::string& key) const { return namedGroups.TryGetValue(key); }

    void OnCreate() override { namedGroups.IngestAll(initializeData()); }

protected:
    /// The groups to serve.
    virtual std::vector<NamedGroup<T>> initializeData() = 0;

private:
    LocalDataManager<std::string, NamedGroup<T>> namedGroups;
};

using RendererGroup = NamedGroup<engine::Ref<engine::Drawable>>;

class RendererHelper : public NamedGroupHelper<engine::Ref<engine::Drawable>> {
public:
    static void Describe(engine::Type<RendererHelper>& type);

    std::vector<RendererGroup> renderers;

protected:
    std::vector<RendererGroup> initializeData() override { return renderers; }
};

}  // namespace kvr::data
