/*
 * Checks and converts texts: a pattern test, Base64 over a chosen encoding, and enumerators looked
 * up by name.
 */
#include "core/types/convert_util.h"

#include "core/text/format.h"
#include "core/text/string_util.h"
#include "core/text/strings.h"
#include "engine/base/log.h"
#include "engine/crypto/encoding.h"

namespace kvr::core {

bool ConvertUtil::IsGuid(std::string_view text) {
    // The match may lie anywhere, so each alternative has its own anchors. Opening and closing
    // brackets are optional separately and need not pair up.
    return Strings::Matches(text, R"(^[A-Fa-f0-9]{32}$|)"
                                  R"(^[\{(]?[A-Fa-f0-9]{8}-([A-Fa-f0-9]{4}-){3}[A-Fa-f0-9]{12}[\})]?$|)"
                                  R"(^\{?[0xA-Fa-f0-9]{3,10}(, ?[0xA-Fa-f0-9]{3,6}){2}, ?)"
                                  R"(\{([0xA-Fa-f0-9]{3,4}, ?){7}[0xA-Fa-f0-9]{3,4}\}\}$)");
}

std::string ConvertUtil::ToBase64(std::string_view text, Encoding encoding) {
    // "a" is encoded from 61 00 as "YQA=" in UTF-16, but from 61 as "YQ==" in UTF-8.
    return encoding == Encoding::UTF16 ? engine::ToBase64(StringUtil::GetBytes(text)) : engine::ToBase64(text);
}

bool TypeConversionUtil::TryEnumConvert(std::string_view source, const engine::TypeInfo& targetType,
                                        std::int64_t& result) {
    const auto* member = targetType.FindEnumerator(source);
    if (!member) engine::Log::Error(Format("Unable to convert {0} to {1}, value does not exist.", source, targetType));
    // An enumerator may itself be -1, so only the returned flag tells success.
    result = member ? member->value : -1;
    return member != nullptr;
}

}  // namespace kvr::core
