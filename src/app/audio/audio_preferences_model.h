#pragma once

#include <memory>
#include <optional>

#include "core/models/versioned_model.h"
#include "settings/base/stored_setting.h"

namespace kvr::app {

/// The player's audio settings, with changes that are heard at once and then saved or thrown away.
/// Its version also moves when a setting is changed elsewhere.
class AudioPreferencesModel final : public core::VersionedModel {
public:
    AudioPreferencesModel();

    float MusicVolume() const { return musicVolume.Value(); }
    bool MusicMuted() const { return musicMuted.Value(); }
    float SFXVolume() const { return sfxVolume.Value(); }
    bool SFXMuted() const { return sfxMuted.Value(); }
    /// Volumes are clamped to 0..1.
    void SetMusicVolume(float value);
    void SetMusicMuted(bool value);
    void SetSFXVolume(float value);
    void SetSFXMuted(bool value);

    /// A change stays unsaved even when a later one leads back to the stored value.
    bool UnsavedChanges() const;
    void Save();
    void Revert();

    std::uint64_t Version() override;

private:
    template <class T>
    struct Editable {
        T Value() const { return pending ? *pending : stored->Get(); }

        std::shared_ptr<settings::StoredSetting<T>> stored;
        std::optional<T> pending = {};
    };

    template <class T>
    void change(Editable<T>& setting, T value);
    void forEachSetting(auto action);

    Editable<float> musicVolume;
    Editable<bool> musicMuted;
    Editable<float> sfxVolume;
    Editable<bool> sfxMuted;
};

}  // namespace kvr::app
