#pragma once

#include <optional>
#include <vector>

#include "ui/popups/gryt_util.h"

namespace kvr::ui {

/// What all controllers share: a current source, beside which they place a content.
class GrytController : public engine::Component {
public:
    const engine::Ref<IGrytSource>& CurrentSource() const { return currentSource; }

protected:
    /// Does nothing without a current source, or unless the content is active.
    void place(const engine::Ref<IGrytContent>& content);

    /// The centre of the current source.
    virtual engine::Vector2 computeCurrentContentBaseScreenPosition();
    /// Those on its object and its active children, collected on first use.
    virtual GrytUtil::OffsetSources getAllContentOffsetSources();
    virtual void clearCachedContentOffsetSources() { cachedContentOffsetSources.reset(); }
    /// The area that the content must stay inside, if there is one.
    virtual std::optional<core::ScreenRect> getGrytOuterBoundariesScreenRect() const = 0;

    /// For a rectangle on a canvas that covers the screen.
    static std::optional<core::ScreenRect> screenRectOf(const engine::Ref<engine::RectTransform>& rect);

    engine::Ref<IGrytSource> currentSource;

private:
    std::optional<std::vector<engine::Ref<IGrytContentPositionOffsetSource>>> cachedContentOffsetSources;
};

}  // namespace kvr::ui
