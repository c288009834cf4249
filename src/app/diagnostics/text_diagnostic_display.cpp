/*
 * Writes the figures of the diagnostics overlay into text labels. The base class decides when to
 * refresh and calls the setters, each of which skips its label when that is not set. The system
 * information does not change, so it is written once in initialize. Visibility is applied by
 * switching the label objects on and off.
 */
#include "app/diagnostics/text_diagnostic_display.h"

#include "core/text/format.h"
#include "core/text/string_util.h"
#include "engine/device/system_info.h"

namespace kvr::app {

using namespace engine;

namespace {

// Caps what is shown: 1023 appears as digits, 1024 and above as ">= 1024". This applies to frame
// rates and to mebibytes alike.
std::string FastToString(std::integral auto number) {
    return number < 1024 ? core::StringUtil::IntToString(number) : ">= 1024";
}

}  // namespace

void TextDiagnosticDisplay::Describe(Type<TextDiagnosticDisplay>& type) {
    type.Base<DiagnosticsDisplay>()
        .Field("FpsFormat", &TextDiagnosticDisplay::FpsFormat)
        .Field("MemoryFormat", &TextDiagnosticDisplay::MemoryFormat)
        .Field("PingFormat", &TextDiagnosticDisplay::PingFormat)
        .Field("SystemInfoFormat", &TextDiagnosticDisplay::SystemInfoFormat)
        .Field("fpsText", &TextDiagnosticDisplay::fpsText)
        .Field("memoryText", &TextDiagnosticDisplay::memoryText)
        .Field("pingText", &TextDiagnosticDisplay::pingText)
        .Field("systemInfoText", &TextDiagnosticDisplay::systemInfoText);
}

void TextDiagnosticDisplay::SetFps(int current, int min, int max) {
    if (fpsText) fpsText->text = core::Format(FpsFormat, FastToString(current), FastToString(min), FastToString(max));
}

void TextDiagnosticDisplay::SetMemory(const MemoryFigures& memory) {
    if (!memoryText) return;
    // The figure is in whole mebibytes, so this also covers any usage below one. The message
    // replaces the whole line, because the other figures would mean nothing without the current
    // one.
    if (memory.current == 0) return void(memoryText->text = "Memory: Not enabled on platform");
    // The order fixes the placeholders: {0} current, {1} minimum, {2} maximum, {3} free, {4}
    // profiler. The default format leaves the last one out, but a format set on the component may
    // use it.
    const std::array figures{memory.current, memory.min, memory.max, memory.free, memory.profiler};
    std::ranges::transform(figures, cachedFormatParams.begin(), [](auto figure) { return FastToString(figure); });
    memoryText->text = core::FormatList(MemoryFormat, cachedFormatParams);
}

void TextDiagnosticDisplay::SetPing(double latencyAverage) {
    if (pingText) pingText->text = core::Format(PingFormat, latencyAverage);
}

void TextDiagnosticDisplay::initialize() {
    // The overlay starts hidden, and SetVisible(false) would return early as nothing changes, so
    // the labels have to be switched off here.
    visibilityChanged();
    if (!systemInfoText) return;
    const GraphicsInfo& graphics = SystemInfo::Current().graphics;
    const std::string rendering = graphics.multiThreaded ? "Multi" : "Single";
    systemInfoText->text = core::Format(SystemInfoFormat, graphics.deviceName, graphics.memoryMB, rendering,
                                        graphics.shaderLevel, graphics.tier);
}

void TextDiagnosticDisplay::visibilityChanged() {
    for (const auto& label : {fpsText, memoryText, pingText, systemInfoText}) {
        if (label) label->sceneObject().SetActive(Visible());
    }
}

}  // namespace kvr::app
