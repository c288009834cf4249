#include "settings/preferences/encrypted_setting.h"

#include <fmt/core.h>

#include "core/text/strings.h"
#include "engine/base/log.h"
#include "engine/crypto/digest.h"
#include "engine/crypto/encoding.h"

namespace kvr::settings {

using namespace engine;

namespace {

constexpr int DerivationRounds = 1000;
constexpr int ShortestSalt = 8;

AesCipher deriveCipher(const std::string& key, const std::string& salt) {
    const std::string bytes = Pbkdf2(Sha256(key), salt, DerivationRounds, AesCipher::KeySize + AesCipher::BlockSize);
    return {bytes.substr(0, AesCipher::KeySize), bytes.substr(AesCipher::KeySize)};
}

std::string padded(std::string salt) {
    const int length = core::Strings::Utf16Length(salt);
    if (length >= ShortestSalt) return salt;
    Log::Warning("salt must be at least a length of 8, salt will be padded with = characters");
    return salt.append(ShortestSalt - length, '=');
}

}  // namespace

EncryptedSetting::EncryptedSetting(const std::string& key, Text defaultValue, const std::string& salt,
                                   SettingPtr<Text> namespaceSetting)
    : PrefSetting(key, std::move(defaultValue), PrefEncoding<Text>::Standard(), std::move(namespaceSetting)),
      cipher(deriveCipher(key, salt)) {}

const Text& EncryptedSetting::GetRef() const {
    deciphered = Get();
    return deciphered;
}

Text EncryptedSetting::Get() const {
    const Text stored = PrefSetting::Get();
    if (!stored || stored->empty()) return stored;
    try {
        return cipher.Decrypt(FromBase64(*stored));
    } catch (const CryptographicException&) {
        return dropCorrupted();
    } catch (const FormatException&) {
        // A text that is not Base64 would fail every read while it stays, so it is dropped like a wrong padding.
        return dropCorrupted();
    }
}

Text EncryptedSetting::dropCorrupted() const {
    Log::Error(
        fmt::format("Stored value for {} is corrupted!\n{}", storageKey(), FullTextOf(std::current_exception())));
    cache.Delete();
    save();
    return PrefSetting::Get();
}

void EncryptedSetting::SetWithoutSave(Text value) {
    if (!value) throw ArgumentNullException("value");
    PrefSetting::SetWithoutSave(value->empty() ? "" : ToBase64(cipher.Encrypt(*value)));
}

EncryptedStringPrefDefinition::EncryptedStringPrefDefinition(std::string key, std::string salt, bool isAccountSetting,
                                                             Text defaultValue, SettingPtr<Text> namespaceSetting)
    : PrefDefinitionOf(std::move(key), isAccountSetting, std::move(defaultValue), std::move(namespaceSetting)),
      salt(padded(std::move(salt))) {}

EncryptedStringPrefDefinition EncryptedStringPrefDefinition::UserPref(std::string key, std::string salt,
                                                                      Text defaultValue,
                                                                      SettingPtr<Text> namespaceSetting) {
    return {std::move(key), std::move(salt), true, std::move(defaultValue), std::move(namespaceSetting)};
}

EncryptedStringPrefDefinition EncryptedStringPrefDefinition::SystemPref(std::string key, std::string salt,
                                                                        Text defaultValue,
                                                                        SettingPtr<Text> namespaceSetting) {
    return {std::move(key), std::move(salt), false, std::move(defaultValue), std::move(namespaceSetting)};
}

std::shared_ptr<StoredSetting<Text>> EncryptedStringPrefDefinition::createSetting() const {
    return std::make_shared<EncryptedSetting>(Key(), Default(), salt, namespaceSetting);
}

}  // namespace kvr::settings
