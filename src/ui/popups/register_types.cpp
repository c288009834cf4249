/*
 * Registers the concrete pop-up components with the engine's type registry, grouped into sources,
 * controllers, offset rules and contents. Bases such as GrytOffset and GrytContentSimpleBase are
 * abstract and not listed; the derived types name them in their Describe methods.
 */
#include "ui/popups/register_types.h"

#include "engine/types/type_registry.h"
#include "ui/popups/contents/aggregated_contents.h"
#include "ui/popups/controllers/gryt_controller_cam_space.h"
#include "ui/popups/controllers/gryt_controller_simple.h"
#include "ui/popups/gryt_offsets.h"
#include "ui/popups/sources/gryt_input_dispatcher.h"

namespace kvr::ui {

using namespace engine;

void RegisterPopupTypes() {
    Types::Register<GrytProviderSourceMarkup, GrytMarkupWatcher, GrytInputDispatcherCamSpace>();
    Types::Register<GrytContentPositioner, GrytContentHandler, GrytControllerSimple, GrytControllerCamSpace>();
    Types::Register<GrytOffsetSimple, GrytOffsetPositionByScreenSegment, GrytOffsetToAvoidSourceOverlap>();
    Types::Register<GrytCamSpaceContentSimple, GrytCanvasContentSimple, GrytContentAggregatedPure,
                    GrytCanvasContentAggregated, GrytCamSpaceContentAggregated>();
}

}  // namespace kvr::ui
