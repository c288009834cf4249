#pragma once

#include <memory>
#include <string>

#include "engine/crypto/cipher.h"
#include "settings/preferences/pref_definition.h"

namespace kvr::settings {

/// A text preference stored as the Base64 of its AES cipher text. The cipher's key comes from the preference's key
/// and the salt, so this hides a value from a casual reader only; the store's file mode does the rest.
class EncryptedSetting final : public PrefSetting<Text> {
public:
    /// A default that is not empty is read as cipher text too.
    EncryptedSetting(const std::string& key, Text defaultValue, const std::string& salt,
                     SettingPtr<Text> namespaceSetting);

    /// A stored text that cannot be deciphered is reported and removed, and the default applies.
    Text Get() const override;
    /// The deciphered value too, which holds until the next read.
    const Text& GetRef() const override;
    /// Throws `ArgumentNullException` for an absent text.
    void SetWithoutSave(Text value) override;

private:
    Text dropCorrupted() const;

    engine::AesCipher cipher;
    mutable Text deciphered;
};

/// The account flag is recorded, but the value is always stored once for the device.
class EncryptedStringPrefDefinition final : public PrefDefinitionOf<Text> {
public:
    /// A salt of fewer than 8 characters is padded, with a warning.
    EncryptedStringPrefDefinition(std::string key, std::string salt, bool isAccountSetting, Text defaultValue,
                                  SettingPtr<Text> namespaceSetting);

    static EncryptedStringPrefDefinition UserPref(std::string key, std::string salt, Text defaultValue,
                                                  SettingPtr<Text> namespaceSetting = nullptr);
    static EncryptedStringPrefDefinition SystemPref(std::string key, std::string salt, Text defaultValue,
                                                    SettingPtr<Text> namespaceSetting = nullptr);

private:
    std::shared_ptr<StoredSetting<Text>> createSetting() const override;

    std::string salt;
};

}  // namespace kvr::settings
