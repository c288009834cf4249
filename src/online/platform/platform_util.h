#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/accounts/platform_token.h"
#include "engine/types/type_info.h"
#include "online/platform/platform_messages.h"

namespace kvr::net {
class MorePeekableStream;
}

namespace kvr::online::PlatformUtil {

/// Milliseconds since 1970 in UTC.
std::int64_t GetUtcTime();

/// The text before the last "+", which shows a user name without its screen-name id.
std::string StripFriendCode(const std::string& screenName);
/// The screen name, a "+" and the friend code, as friends find a player; the name alone while there is no code.
std::string WithFriendCode(const std::string& screenName, const std::string& friendCode);
/// Without its last five characters; a shorter one stays as it is.
std::string WithoutFriendCode(const std::string& username);

/// Fills a described object from the JSON object that begins at `tokens`, by the fields' wire keys; members that the
/// class lacks are skipped and fields without a member keep their values. Each item of a list of objects gives one
/// object, an empty one for an item that is no object. A value is converted to its field's type: a number or a flag
/// may come as text, a flag as a number and a number as a flag. What does not convert, and a number that its field
/// cannot hold exactly, throw `FormatException`.
void SetFieldsFromDictionary(const engine::TypeInfo& type, void* target, net::MorePeekableStream& tokens);

/// The message in one frame {"c": type, "v": body}. Null for a type that no incoming class has; a frame that is not
/// such an object, or whose body does not fit its class, is logged once and gives null too.
TypedMessagePtr ReadFrame(std::string_view frame);

/// The desktop launch option "-t" or "--token": a `PlatformToken` as Base64 of its JSON. None on a phone, without the
/// option, or when it does not decode, which is logged.
std::shared_ptr<const core::PlatformToken> GetPlatformTokenFromCommandLine();

}  // namespace kvr::online::PlatformUtil
