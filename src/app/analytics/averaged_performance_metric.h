#pragma once

namespace kvr::app {

/// A running summary of whole-number samples. Without a sample, every figure is -1.
struct AveragedPerformanceMetric {
    void Sample(int value);
    /// Takes the other's average as one sample, and its extremes as well.
    void Fold(const AveragedPerformanceMetric& other);
    void Reset() { *this = {}; }
    /// Halves go to the even number.
    int RoundedAverage() const;

    int NumSamples = 0;
    int Min = -1;
    int Max = -1;
    float Average = -1;
    /// That of the population.
    float Variance = -1;
    float StdDev = -1;
};

}  // namespace kvr::app
