/*
 * Registers the UI library's types by calling one function for each of its areas, in alphabetical
 * order. The functions for prompts, rendering and screen list the types of their own folders, so a
 * new component there belongs in its folder's function. A new folder needs both an include and a
 * call here, or its types stay unknown to scene data.
 */
#include "ui/register_types.h"

#include "ui/animation/register_types.h"
#include "ui/circuits/register_types.h"
#include "ui/dialogs/register_types.h"
#include "ui/features/register_types.h"
#include "ui/geometry/register_types.h"
#include "ui/info/register_types.h"
#include "ui/keys/register_types.h"
#include "ui/platform/register_types.h"
#include "ui/pools/register_types.h"
#include "ui/popups/register_types.h"
#include "ui/prompts/register_types.h"
#include "ui/rendering/register_types.h"
#include "ui/screen/register_types.h"
#include "ui/scrolling/register_types.h"
#include "ui/text/register_types.h"
#include "ui/tooltips/register_types.h"
#include "ui/widgets/register_types.h"

namespace kvr::ui {

void RegisterTypes() {
    RegisterAnimationTypes();
    RegisterCircuitTypes();
    RegisterDialogTypes();
    RegisterFeatureTypes();
    RegisterGeometryTypes();
    RegisterInfoTypes();
    RegisterKeyTypes();
    RegisterPlatformTypes();
    RegisterPoolTypes();
    RegisterPopupTypes();
    RegisterPromptTypes();
    RegisterRenderingTypes();
    RegisterScreenTypes();
    RegisterScrollingTypes();
    RegisterTextTypes();
    RegisterTooltipTypes();
    RegisterWidgetTypes();
}

}  // namespace kvr::ui
