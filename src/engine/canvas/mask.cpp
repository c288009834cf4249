#include "engine/canvas/mask.h"

#include "engine/drawing/painter.h"

namespace kvr::engine {

void Mask::Describe(Type<Mask>& type) {
    type.Base<CanvasElement>().Field("padding", &Mask::padding).Field("cornerRadius", &Mask::cornerRadius);
}

void Mask::Confine(Painter& painter) const {
    painter.NarrowMask({painter.Snap(Area()), cornerRadius});
}

}  // namespace kvr::engine
