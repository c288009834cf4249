#pragma once

#include <memory>
#include <string>

#include "data/providers/data_provider.h"
#include "data/views/subscription_provider.h"
#include "match/entities/entities.h"

namespace kvr::match {

/// Whatever holds the mirror of the current match.
class IEntitiesProvider : public virtual data::IInitializable {
public:
    virtual std::shared_ptr<match::Entities> Entities() const = 0;
};

/// The scene's holder of the current mirror (kvr.core.match.data.EntitiesProvider).
class EntitiesProvider final : public data::DataProvider, public IEntitiesProvider {
public:
    static void Describe(engine::Type<EntitiesProvider>& type);
    /// Throws when the scene has none.
    static engine::Ref<EntitiesProvider> Find() { return Get<EntitiesProvider>(); }

    bool Initialized() const override { return DataProvider::Initialized(); }
    /// Throws `InvalidOperationException` before `Initialize`.
    std::shared_ptr<match::Entities> Entities() const override;
    /// Throws `ArgumentNullException` for none.
    void Initialize(std::shared_ptr<match::Entities> value);
    void Clear();

private:
    std::shared_ptr<match::Entities> entities;
};

/// Binds its scene object to one entity of the mirror: once the mirror is there, the entity's composition goes to the
/// subscription provider on the same object, for the views below it.
class EntityObject : public engine::Component {
public:
    static void Describe(engine::Type<EntityObject>& type);

    void OnStart() override;

protected:
    virtual data::EntityPtr getEntity(const Entities& entities) const = 0;

private:
    engine::Routine bind();

    engine::Ref<EntitiesProvider> entitiesProvider;
    engine::Ref<data::SubscriptionProvider> provider;
};

class PlayerObject final : public EntityObject {
public:
    static void Describe(engine::Type<PlayerObject>& type);

    int PlayerIndex = -1;

protected:
    data::EntityPtr getEntity(const Entities& entities) const override;
};

class PlayerPileObject final : public EntityObject {
public:
    static void Describe(engine::Type<PlayerPileObject>& type);

    int PlayerIndex = -1;
    std::string PileName;

protected:
    data::EntityPtr getEntity(const Entities& entities) const override;
};

class PlaymatObject final : public EntityObject {
protected:
    data::EntityPtr getEntity(const Entities& entities) const override { return entities.Playmat; }
};

class PlaymatPileObject final : public EntityObject {
public:
    static void Describe(engine::Type<PlaymatPileObject>& type);

    std::string PileName;

protected:
    data::EntityPtr getEntity(const Entities& entities) const override;
};

}  // namespace kvr::match
