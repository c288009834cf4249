/*
 * Registers the text components with the type registry, input field helpers in the first call and
 * device-dependent texts in the second.
 */
#include "ui/text/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/text/device_texts.h"
#include "ui/text/input_field_helpers.h"
#include "ui/text/submit_on_enter.h"

namespace kvr::ui {

using namespace engine;

void RegisterTextTypes() {
    Types::Register<SubmitOnEnter, RichTextSubmitOnEnter, RichTextResetCaret, Utf16BmpValidator, SingleLineTextHack>();
    Types::Register<RichTextPlatformLocalizer, InputTypeLocalizationSubstitutor>();
}

}  // namespace kvr::ui
