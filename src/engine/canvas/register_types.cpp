#include "engine/canvas/register_types.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/label.h"
#include "engine/canvas/graphics/particle_emitter.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/canvas/layout/fitters.h"
#include "engine/canvas/layout/grid_layout_group.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/canvas/layout/linear_layout_group.h"
#include "engine/canvas/mask.h"
#include "engine/types/type_registry.h"

namespace kvr::engine {

void RegisterCanvasTypes() {
    Types::Register<Canvas, CanvasScaler, CanvasGroup, Mask, Graphic, Image, Label, RichLabel, ParticleEmitter>();
    Types::Register<LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup, ContentSizeFitter,
                    AspectRatioFitter>();
}

}  // namespace kvr::engine
