#pragma once

#include <string>

#include "engine/drawing/pictures/texture.h"
#include "engine/scene/component.h"

namespace kvr::companion {

/// Offers a picture and a text to other apps through the phone's share sheet, which takes no address.
class TwitterPlugin final : public engine::Component {
public:
    static void Describe(engine::Type<TwitterPlugin>& type);

    static constexpr bool isAvailable = true;

    /// Only logs.
    void ComposeTweet(const std::string& text, const std::string& url = "");
    /// Shares the screen as it is at the end of this frame. One beyond 1024 x 768 is scaled to 1024 pixels across.
    void ComposeTweetWithScreenshot(const std::string& text);
    void ComposeTweetWithTexture(const engine::Texture& picture, const std::string& text);

private:
    void composeText(const std::string& text) { ComposeTweet(text); }
};

}  // namespace kvr::companion
