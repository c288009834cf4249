/*
 * Keeps the average and variance current one sample at a time, so no sample is stored.
 */
#include "app/analytics/averaged_performance_metric.h"

#include <algorithm>
#include <cmath>

namespace kvr::app {

void AveragedPerformanceMetric::Sample(int value) {
    const auto sample = static_cast<float>(value);
    // Replaces the -1 placeholders, which would otherwise stay as the minimum.
    if (NumSamples == 0) *this = {.Min = value, .Max = value, .Average = sample, .Variance = 0};
    const auto countBefore = static_cast<float>(NumSamples++);
    const float deviation = sample - Average;
    Min = std::min(Min, value);
    Max = std::max(Max, value);
    Average += deviation / (countBefore + 1);
    // One factor uses the old average, the other the new. After 10, a sample of 20 gives (0 * 1 +
    // 10 * 5) / 2 = 25.
    Variance = (Variance * countBefore + deviation * (sample - Average)) / (countBefore + 1);
    StdDev = std::sqrt(Variance);
}

void AveragedPerformanceMetric::Fold(const AveragedPerformanceMetric& other) {
    Sample(other.RoundedAverage());
    Min = std::min(Min, other.Min);
    Max = std::max(Max, other.Max);
}

int AveragedPerformanceMetric::RoundedAverage() const {
    return static_cast<int>(std::lrint(Average));
}

}  // namespace kvr::app
