#pragma once

#include <array>

#include "app/diagnostics/diagnostics_display.h"
#include "core/text/format.h"
#include "engine/canvas/graphics/text_graphic.h"

namespace kvr::app {

/// The diagnostics overlay as lines of text. Every label is optional.
class TextDiagnosticDisplay final : public DiagnosticsDisplay {
public:
    static void Describe(engine::Type<TextDiagnosticDisplay>& type);

    void SetFps(int current, int min, int max) override;
    void SetMemory(const MemoryFigures& memory) override;
    void SetPing(double latencyAverage) override;

private:
    void initialize() override;
    void visibilityChanged() override;

    std::string FpsFormat = "FPS: {0}\n\tMin: {1}\n\tMax: {2}";
    std::string MemoryFormat = "Memory: {0}MiB\n\tMin: {1}MiB\n\tMax: {2}MiB\n\tFree (Device): {3}MiB";
    std::string PingFormat = "Ping: {0}";
    std::string SystemInfoFormat = "Graphics System:\n\tGPU: {0}\n\tVRam: {1}\n\tRendering: {2}\n\tTier: {3}";
    engine::Ref<engine::TextGraphic> fpsText;
    engine::Ref<engine::TextGraphic> memoryText;
    engine::Ref<engine::TextGraphic> pingText;
    engine::Ref<engine::TextGraphic> systemInfoText;
    /// Kept from one refresh of the memory line to the next.
    std::array<core::FormatArg, 5> cachedFormatParams;
};

}  // namespace kvr::app
