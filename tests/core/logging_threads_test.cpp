/*
 * Checks which type each log entry gets, where it is written, when receivers hear it and when it
 * opens the log view. The cases log something, then drain testing::Logged, either whole or by a
 * piece of text, and compare what comes out. Cases about delivery put a LogDispatcher in the scene
 * and call Step, because receivers hear an entry in a later frame and not while it is logged. The
 * view cases add an Animator with an "Open" input and a LogAutoOpen, and read that input after the
 * frame.
 */
#include <thread>

#include "core/errors/exception_util.h"
#include "core/logging/debug.h"
#include "core/logging/engine_logger.h"
#include "core/logging/log_auto_open.h"
#include "core/logging/loggers.h"
#include "core/register_types.h"
#include "engine/animation/animator.h"
#include "engine/device/development_console.h"
#include "engine/files/files.h"
#include "support/engine_test.h"

namespace kvr::core {
namespace {

using namespace engine;
using ::testing::ElementsAre;
using Logging = testing::EngineTest;

// Drains the captured entries and keeps their types in the order of logging. TakeAll empties the
// store, so a call sees just what was logged since the last drain.
std::vector<LogType> takeTypes() {
    std::vector<LogType> types;
    for (const LogEntry& entry : testing::Logged::TakeAll()) types.push_back(entry.type);
    return types;
}

TEST_F(Logging, TheFacadeChoosesTheEntryType) {
    const auto failure = std::make_exception_ptr(Exception("lost"));
    // AI messages are dropped until they are enabled, so this one adds no type to the list below.
    Debug::LogAI("unheard");
    Debug::LogDebug("debug");
    Debug::LogWarningFormat("{0}", 1);
    Debug::LogException(failure);
    // The same failure is an Error entry without a context object and an Exception entry with one,
    // which gives the last two types of the list.
    Debug::LogException(failure, NewObject());
    EXPECT_THAT(takeTypes(), ElementsAre(LogType::Log, LogType::Warning, LogType::Error, LogType::Exception));
    Debug::EnableLoggingForAI(true);
    Debug::LogAI("plan");
    EXPECT_EQ(testing::Logged::Take("AI:plan"), 1);
}

TEST_F(Logging, TheEngineLoggerWritesEveryTypeButAssertsAndAWarningKeepsItsException) {
    // Each type is paired with the entries it should produce. The empty list for Assert serves
    // twice: its size is the expected count of 0, and the list itself is the expected result of
    // takeTypes.
    const std::pair<LogType, std::vector<LogType>> cases[] = {{LogType::Error, {LogType::Error}},
                                                              {LogType::Assert, {}},
                                                              {LogType::Warning, {LogType::Warning}},
                                                              {LogType::Log, {LogType::Log}},
                                                              {LogType::Exception, {LogType::Exception}}};
    for (const auto& [type, expected] : cases) {
        EngineLogger::Instance().Log(type, "{0} at {1}", "jam", 3);
        EXPECT_EQ(testing::Logged::Take("jam at 3"), static_cast<int>(expected.size()));
        // Text without arguments takes a separate form of the call, which has to follow the same
        // table.
        EngineLogger::Instance().Log(type, "stuck");
        EXPECT_EQ(takeTypes(), expected);
    }
    // The cast makes a value that names no log type, and the logger has to throw on it rather than
    // pass it on.
    EXPECT_THROW(EngineLogger::Instance().Log(static_cast<LogType>(9), "odd"), Exception);

    // The exception becomes part of the one warning, after the message and " : ", instead of an
    // entry of its own.
    OverrideLogger().WriteWithException(LogLevel::Warn, "slow", std::make_exception_ptr(Exception("lost")));
    const std::vector<LogEntry> written = testing::Logged::TakeAll();
    ASSERT_EQ(written.size(), 1U);
    EXPECT_EQ(written[0].type, LogType::Warning);
    EXPECT_THAT(written[0].text, ::testing::AllOf(::testing::StartsWith("slow : "), ::testing::HasSubstr("lost")));
}

TEST_F(Logging, TheLibraryLoggerFollowsItsConfiguration) {
    Files::WriteAtomically(folder.Path() / "log.xml", R"(
        <log4j:configuration xmlns:log4j="http://jakarta.apache.org/log4j/">
          <appender name="file" class="org.apache.log4j.FileAppender">
            <param name="File" value=")" + folder.Path().string() +
                                                          R"(/${environment}-${PortNumber}-${pid}.log"/>
            <layout class="org.apache.log4j.PatternLayout"><param name="ConversionPattern" value="%c %p %m"/></layout>
          </appender>
          <root><priority value="warn"/><appender-ref ref="file"/></root>
        </log4j:configuration>)");
    // The arguments fill the placeholders of the file name: "test", 80 and 7 give test-80-7.log.
    Debug::InitializeLogger(folder.Path() / "log.xml", 80, "test", 7);
    // An ordinary log lies below the root priority of warn. The file is compared whole, so this
    // line would show if it got through.
    Debug::Log("quiet");
    Debug::LogError("loud", NewObject());
    // The pattern "%c %p %m" writes category, level and message. It has no line break, so none is
    // expected at the end.
    EXPECT_EQ(Files::ReadAll(folder.Path() / "test-80-7.log"), "Quillan ERROR loud");
}

TEST_F(Logging, EntriesOfAnyThreadArriveInTheNextFrameAndSurviveAFailingReceiver) {
    const Ref<LogDispatcher> dispatcher = Add<LogDispatcher>();
    std::vector<std::string> heard;
    const Subscription listening = dispatcher->logMessageReceived.Subscribe([&](const LogEntry& entry) {
        heard.push_back(entry.text);
        // Fails during the delivery of "first", while "second" is still waiting behind it.
        if (entry.text == "first") throw Exception("jam");
    });
    // The thread is joined at once, which fixes the order: "first" is logged before "second".
    std::jthread([] { Log::Info("first"); }).join();
    Log::Info("second");
    EXPECT_TRUE(heard.empty());
    Step();
    EXPECT_THAT(heard, ElementsAre("first"));
    Step();
    // The failure ended the delivery of the frame before. This frame goes on with "second" and
    // then brings the entry made from the exception, which was queued last.
    EXPECT_THAT(heard, ElementsAre("first", "second", "Exception: jam"));
    testing::Logged::Take("jam");
}

TEST_F(Logging, WhatAReceiverLogsWaitsForTheNextFrame) {
    const Ref<LogDispatcher> dispatcher = Add<LogDispatcher>();
    std::vector<std::string> heard;
    const Subscription listening = dispatcher->logMessageReceived.Subscribe([&](const LogEntry& entry) {
        heard.push_back(entry.text);
        // The entry is already in heard, so sizes 1, 2 and 3 answer and the chain ends after three
        // echoes. If an echo arrived in the same frame, this limit would make the first check fail
        // rather than let the loop run without end.
        if (heard.size() < 4) Log::Info("echo");
    });
    Log::Info("first");
    Step();
    EXPECT_THAT(heard, ElementsAre("first"));
    Step();
    EXPECT_THAT(heard, ElementsAre("first", "echo"));
    testing::Logged::TakeAll();
}

TEST_F(Logging, NetworkFailuresAreRankedByTheirCause) {
    // The generic parameter keeps the exact type of the inner exception, so make_exception_ptr
    // stores it whole and not sliced to a base.
    const auto wrapped = [](auto inner) {
        return std::make_exception_ptr(AggregateException({std::make_exception_ptr(inner)}));
    };
    const auto socket = [&](SocketError code) { return wrapped(MakeSocketException(code, "failed")); };
    // A row holds the failure, the asWarning flag and the expected types. The flag softens a
    // timeout but neither a reset nor a format error, WouldBlock is a warning even without it, and
    // a disposed object logs nothing. The last row has no aggregate around it, and the same format
    // error then counts as Exception instead of Error.
    const std::tuple<std::exception_ptr, bool, std::vector<LogType>> cases[] = {
        {socket(SocketError::TimedOut), true, {LogType::Warning}},
        {socket(SocketError::TimedOut), false, {LogType::Error}},
        {socket(SocketError::WouldBlock), false, {LogType::Warning}},
        {socket(SocketError::ConnectionReset), true, {LogType::Error}},
        {wrapped(ObjectDisposedException("closed")), false, {}},
        {wrapped(FormatException("bad")), true, {LogType::Error}},
        {std::make_exception_ptr(FormatException("bad")), true, {LogType::Exception}},
    };
    for (const auto& [failure, asWarning, expected] : cases) {
        ExceptionUtil::LogNetworkException(failure, asWarning);
        EXPECT_EQ(takeTypes(), expected) << FullTextOf(failure);
    }
    ExceptionUtil::LogNetworkException(socket(SocketError::HostDown), true);
    EXPECT_EQ(testing::Logged::Take("\nCode:HostDown"), 1);
}

TEST_F(Logging, OnlyErrorsOpenTheLogViewAndOnlyWhenItsControlAgrees) {
    struct Control : Component, IDebugLogOpenControl {
        bool ShouldOpen() const override { return agrees; }
        bool agrees = true;
    };
    const auto view = Build(R"({"Animator": {"controller":
        {"type": "AnimatorController", "inputs": [{"name": "Open"}]}}})");
    // The dispatcher sits on the parent of the view here; in the next test both are on one object.
    view->transform().SetParent(Add<LogDispatcher>()->transform());
    const auto control = view->AddComponent<Control>();
    view->AddComponent<LogAutoOpen>();
    // Writes one entry, runs the frame that delivers it and reads the input. Nothing here sets the
    // input back, so the cases that must stay shut have to come before the one that opens.
    const auto opens = [&](LogType type) {
        Log::Write({"heard", "", type, {}});
        Step();
        return view->GetComponent<Animator>()->GetBool("Open");
    };

    // The control agrees at this point, so the type alone keeps the view shut. Below, an Error is
    // held back by the control alone, and an Assert counts as an error.
    EXPECT_FALSE(opens(LogType::Warning));
    control->agrees = false;
    EXPECT_FALSE(opens(LogType::Error));
    control->agrees = true;
    EXPECT_TRUE(opens(LogType::Assert));
    testing::Logged::Take("heard");
}

TEST_F(Logging, OpeningTheLogViewHidesTheConsoleOfADevelopmentBuildUnlessToldNot) {
    RegisterTypes();
    device->profile.developmentBuild = true;
    const auto logError = [this] {
        Log::Write({"heard", "", LogType::Error, {}});
        Step();
    };
    for (const bool suppress : {true, false}) {
        // Shown again in each pass, because the first one ends with the console hidden.
        DevelopmentConsole::SetVisible(true);
        const auto view = Build(std::string(R"({"LogDispatcher": {}, "Animator": {"controller":
            {"type": "AnimatorController", "inputs": [{"name": "Open"}]}},
            "LogAutoOpen": {"autoSuppressDevelopmentBuildConsole": )") +
                                (suppress ? "true" : "false") + "}}");
        logError();
        EXPECT_TRUE(view->GetComponent<Animator>()->GetBool("Open"));
        EXPECT_EQ(DevelopmentConsole::Visible(), !suppress);
        // Takes the view and its dispatcher away at once, so the next pass starts with a single
        // view.
        DestroyImmediate(view);
    }

    // Without an animator there is no view to open: the error passes without a failure, and the console stays.
    DevelopmentConsole::SetVisible(true);
    Build(R"({"LogDispatcher": {}, "LogAutoOpen": {}})");
    logError();
    EXPECT_TRUE(DevelopmentConsole::Visible());
    // Two passes and the case without an animator make three errors. The empty rest shows that
    // nothing else was logged on the way.
    EXPECT_EQ(testing::Logged::Take("heard"), 3);
    EXPECT_THAT(takeTypes(), ::testing::IsEmpty());
}

TEST(ExceptionUtil, AFullDiskIsToldByTheLowBitsOfTheCode) {
    // 0x70070 counts by its low part 0x0070 although higher bits are set, and 39 counts as it is.
    // In 0x700000 the low 16 bits are zero, so the 7 further up must not count.
    for (const auto& [code, full] : {std::pair(0x70070, true), {39, true}, {0x700000, false}}) {
        IOException failure("write");
        failure.HResult = code;
        EXPECT_EQ(ExceptionUtil::IsOutOfDiskError(std::make_exception_ptr(failure)), full) << code;
    }
}

}  // namespace
}  // namespace kvr::core
