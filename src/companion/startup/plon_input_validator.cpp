/*
 * Filters typed characters singly by handing each to the shared login filter with this asset's
 * character list; the text already entered and the position are ignored.
 */
#include "companion/startup/plon_input_validator.h"

#include "online/platform/login.h"

namespace kvr::companion {

using namespace engine;

void PlonInputValidator::Describe(Type<PlonInputValidator>& type) {
    type.Base<Asset>().Field("validCharacters", &PlonInputValidator::validCharacters);
}

char32_t PlonInputValidator::Validate(const std::string&, int, char32_t typed) const {
    return online::BoardgamesTextInputValidator::Filter(validCharacters, typed);
}

}  // namespace kvr::companion
