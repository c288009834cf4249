#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvr::testing {

/// The value of one field of URL-encoded fields ("a=1&b=2", a web form's body), with its "%XX" escapes and "+" for a
/// space undone; a broken escape stays as it is. None when absent.
std::optional<std::string> FormField(std::string_view fields, std::string_view name);

/// The same for a parameter of the query of a request's target, after its "?"; none without a query.
std::optional<std::string> QueryParameter(std::string_view target, std::string_view name);

}  // namespace kvr::testing
