#pragma once

#include <chrono>
#include <string>

#include "core/time/unix_time_util.h"
#include "net/json/model_analyzer.h"
#include "net/json/model_walker.h"

namespace kvr::net {

/// A moment on the server's clock, in Unix milliseconds. It travels as that number.
class HeskTime {
public:
    /// The first and last moments of the years 1 to 9999; the calendar operations throw outside them.
    static const HeskTime MinValue;
    static const HeskTime MaxValue;

    HeskTime() = default;
    constexpr explicit HeskTime(std::int64_t timestamp) : timestamp(timestamp) {}
    static HeskTime FromMilliseconds(std::int64_t milliseconds) { return HeskTime(milliseconds); }

    std::int64_t Timestamp() const { return timestamp; }
    core::DateTime AsUtcTime() const { return core::UnixTimeUtil::DateTimeFromMilliseconds(timestamp); }
    core::DateTime AsLocalTime() const;

    // In UTC.
    int Year() const { return static_cast<int>(date().year()); }
    int Month() const { return static_cast<int>(static_cast<unsigned>(date().month())); }
    int Day() const { return static_cast<int>(static_cast<unsigned>(date().day())); }
    int Hour() const { return static_cast<int>(timeOfDay() / std::chrono::hours(1)); }
    int Minute() const { return static_cast<int>(timeOfDay() / std::chrono::minutes(1) % 60); }

    /// A day that the new month lacks becomes its last.
    HeskTime AddMonths(int months) const;
    HeskTime AddDays(int days) const { return *this + std::chrono::days(days); }
    HeskTime AddHours(int hours) const { return *this + std::chrono::hours(hours); }
    HeskTime AddTimeSpan(std::chrono::milliseconds span) const { return *this + span; }

    /// These throw `OverflowException` for a result beyond 64 bits.
    HeskTime operator+(std::chrono::milliseconds span) const;
    HeskTime operator-(std::chrono::milliseconds span) const;
    std::chrono::milliseconds operator-(HeskTime earlier) const;
    auto operator<=>(const HeskTime&) const = default;

    /// "2024-02-29 18:30:00", in UTC.
    std::string ToString() const;
    /// In UTC, by a date pattern such as "yyyy-MM-dd HH:mm" or "d MMMM yyyy", with the month and day names of a
    /// language tag.
    std::string ToString(std::string_view format, const std::string& languageTag = "en_US_POSIX") const;

private:
    std::chrono::year_month_day date() const { return std::chrono::floor<std::chrono::days>(AsUtcTime()); }
    std::chrono::milliseconds timeOfDay() const;

    std::int64_t timestamp = 0;
};

inline constexpr HeskTime HeskTime::MinValue{-62'135'596'800'000};
inline constexpr HeskTime HeskTime::MaxValue{253'402'300'799'999};

class HeskTimeAnalyzer final : public KvrTypeAnalyzer {
public:
    HeskTimeAnalyzer() : KvrTypeAnalyzer({&engine::TypeOf<HeskTime>()}) {}
    bool Analyze(KvrModelAnalyzer& analyzer, MorePeekableStream& tokens, const engine::TypeInfo& type,
                 void* target) const override;
};

class HeskTimeTokenizer final : public KvrTypeTokenizer {
public:
    HeskTimeTokenizer() : KvrTypeTokenizer({&engine::TypeOf<HeskTime>()}) {}
    bool Tokenize(KvrModelWalker& walker, TokenWriter& tokens, const engine::TypeInfo& type,
                  const void* value) const override;
};

}  // namespace kvr::net

template <>
struct std::hash<kvr::net::HeskTime> {
    std::size_t operator()(kvr::net::HeskTime time) const { return std::hash<std::int64_t>()(time.Timestamp()); }
};
