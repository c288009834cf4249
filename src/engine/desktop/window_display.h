#pragma once

#include <memory>
#include <optional>

#include "engine/device/display.h"

struct SDL_Cursor;

namespace kvr::engine {

class Window;

/// The app's window as its screen.
class WindowDisplay final : public Display {
public:
    /// `dpi` takes the place of the monitor's own density.
    WindowDisplay(Window& window, std::optional<float> dpi);

    Vector2Int Size() const override;
    float Dpi() const override;
    Rect SafeArea() const override;
    bool IsFullScreen() const override;
    std::vector<Vector2Int> Resolutions() const override;
    /// Full screen is always the desktop's own mode.
    void SetMode(Vector2Int size, bool fullScreen) override;
    void SetNeverSleep(bool neverSleep) override;
    void SetCursorVisible(bool visible) override;
    void SetCursor(const Picture* picture, Vector2Int hotSpot) override;

private:
    int monitor() const;

    Window& window;
    std::optional<float> dpi;
    std::unique_ptr<SDL_Cursor, void (*)(SDL_Cursor*)> cursor;
};

}  // namespace kvr::engine
