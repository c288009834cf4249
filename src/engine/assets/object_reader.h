#pragma once

#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/types/field_data.h"

namespace kvr::engine {

/// What a reference of the given type would hold of an object: the object, or its first component that fits.
Ref<Object> AsReferenced(Object* object, const TypeInfo& reference);

/// Makes inert objects and assets of expanded data. All are built before any is filled, so that a reference may lead
/// to an object further down the file. Unless `Fill` succeeds, what was built is destroyed with the reader.
class ObjectReader final : private DataReader {
public:
    explicit ObjectReader(AssetLibrary& library) : library(library) {}
    ~ObjectReader() override;

    SceneObject& Build(const Value& data, const std::string& defaultName);
    Asset& BuildAsset(const Value& data, const TypeInfo& declared, const std::string& defaultName);
    void Fill();

private:
    struct Unfilled {
        Object* object;
        Value::Map fields;
    };

    SceneObject& buildObject(const Value& data, const std::string& defaultName, Transform* parent, int depth);
    void buildMember(SceneObject& object, const std::string& key, const Value& data);
    void fill(const Unfilled& entry);
    Ref<Object> resolve(const Value& data, const TypeInfo& reference);
    SceneObject& findObject(std::string_view path) const;
    WiredCall readCall(const Value& data);
    Object& findCallTarget(const Value& on, const std::string& operation) const;

    void readReference(void* reference, const TypeInfo& type, const Value& data) override;
    void readWiring(EventBase& event, const Value& data) override;

    AssetLibrary& library;
    std::vector<Ref<Object>> built;
    std::vector<Transform*> roots;
    std::vector<Unfilled> unfilled;
    /// The object whose fields are being read, from which paths start; null within an asset.
    SceneObject* here = nullptr;
    int objectsLeft = 50'000;
};

}  // namespace kvr::engine
