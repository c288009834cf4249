#pragma once

#include "engine/canvas/graphics/text_graphic.h"

namespace kvr::engine {

/// Shows its text exactly as it is.
class Label : public TextGraphic {
public:
    static void Describe(Type<Label>& type);

    int fontSize = 14;
    /// Takes the largest size between the two at which the text fits.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

protected:
    SizeRange sizeRange() const override;
};

}  // namespace kvr::engine
