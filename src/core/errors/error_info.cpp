/*
 * Renders an outcome as bracketed text; the exception part appears only when one is held.
 */
#include "core/errors/error_info.h"

#include <fmt/core.h>

#include "engine/base/exceptions.h"

namespace kvr::core {

std::string ErrorInfo::ToString() const {
    if (!Exception) return fmt::format("[ErrorInfo: Code={}]", Code);
    return fmt::format("[ErrorInfo: Code={}, Exception={}]", Code, engine::FullTextOf(Exception));
}

}  // namespace kvr::core
