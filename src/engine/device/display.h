#pragma once

#include <vector>
#include "engine/maths/rect.h"

namespace kvr::engine {

class Picture;

/// The device's side of `Screen` and `Cursor`, which say what each operation means.
class Display {
public:
    virtual ~Display() = default;

    virtual Vector2Int Size() const = 0;
    virtual float Dpi() const = 0;
    virtual Rect SafeArea() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual std::vector<Vector2Int> Resolutions() const = 0;
    virtual void SetMode(Vector2Int size, bool fullScreen) = 0;
    virtual void SetNeverSleep(bool neverSleep) = 0;

    virtual void SetCursorVisible(bool visible) = 0;
    /// Null is the system's own cursor.
    virtual void SetCursor(const Picture* picture, Vector2Int hotSpot) = 0;
};

}  // namespace kvr::engine
