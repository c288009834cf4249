#pragma once

#include "core/models/versioned_model.h"
#include "core/services/finder.h"
#include "data/composition/data_composition.h"
#include "data/providers/async_data.h"
#include "net/achievements/achievement_messages.h"

namespace kvr::net {

/// The definition of one achievement. A clone shares the name and the attributes.
class AchievementComponent : public data::DataComponent {
public:
    explicit AchievementComponent(SerializableAchievement achievement) : achievement(std::move(achievement)) {}

    const core::AchievementID& AchievementID() const { return achievement.AchievementID; }
    const core::LocalizableTextPtr& Name() const { return achievement.Name; }
    const data::ReadOnlyAttributes& AsReadOnly() const { return achievement.Attributes; }
    data::AttributeList Attributes() const { return AsReadOnly().Attributes(); }

    data::DataComponentPtr Clone() const override { return std::make_shared<AchievementComponent>(*this); }

private:
    SerializableAchievement achievement;
};

using AchievementPtr = std::shared_ptr<AchievementComponent>;
using AchievementMap = engine::OrderedMap<core::AchievementID, AchievementPtr>;

/// Builds an achievement, and the composition that it stands in, as the game wants them.
class IAchievementFactory {
public:
    virtual ~IAchievementFactory() = default;
    virtual AchievementPtr Create(const SerializableAchievement& achievement) = 0;
};

class IAchievementSource : public virtual core::IVersionedModel,
                           public virtual data::IAsyncData,
                           public IAchievementFactory {
public:
    virtual const AchievementMap& All() const = 0;
};

/// Where views reach the catalogue of achievements. All but `Initialized` throws without a source.
class Achievements final : public engine::Component,
                           public virtual core::IVersionedModel,
                           public virtual data::IAsyncData {
public:
    /// Throws when the scene has none.
    static engine::Ref<Achievements> Find() { return core::Finder::FindOrThrow<Achievements>(); }

    void SetSource(std::shared_ptr<IAchievementSource> value) { source = std::move(value); }

    bool Initialized() const override { return source && source->Initialized(); }
    std::uint64_t Version() override { return required().Version(); }
    void Request() override { required().Request(); }
    const AchievementMap& All() const { return required().All(); }
    AchievementPtr Create(const SerializableAchievement& achievement) const { return required().Create(achievement); }

private:
    IAchievementSource& required() const {
        if (!source) throw engine::InvalidOperationException("The achievements have no source.");
        return *source;
    }

    std::shared_ptr<IAchievementSource> source;
};

}  // namespace kvr::net
