#include "companion/startup/plon_input_validator.h"

#include "engine/text/text_editor.h"

namespace kvr::companion {

using namespace engine;

void PlonInputValidator::Describe(Type<PlonInputValidator>& type) {
    type.Base<Asset>().Field("validCharacters", &PlonInputValidator::validCharacters);
}

char32_t PlonInputValidator::Validate(const std::string&, int, char32_t typed) const {
    if (!validCharacters) return typed;
    return validCharacters->text.find(ToUtf8(typed)) == std::string::npos ? 0 : typed;
}

}  // namespace kvr::companion
