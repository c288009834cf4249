// The one file that knows log4cxx.

#include <fmt/core.h>
#include <log4cxx/logger.h>
#include <log4cxx/xml/domconfigurator.h>

#include <array>
#include <cstdlib>

#include "core/logging/debug.h"
#include "engine/base/exceptions.h"

namespace kvr::core {
namespace {

// The level's number is the index, so this list must keep the order of `LogLevel`: `Warn` is 2 and
// picks the third entry. A value past the end makes `at` throw.
log4cxx::LevelPtr libraryLevel(LogLevel level) {
    using log4cxx::Level;
    const std::array levels = {Level::getDebug(), Level::getInfo(), Level::getWarn(), Level::getError(),
                               Level::getFatal()};
    return levels.at(static_cast<std::size_t>(level));
}

class LibraryLogger : public ILog {
public:
    void Write(LogLevel level, const std::string& message) override { logger->log(libraryLevel(level), message); }
    bool IsEnabled(LogLevel level) const override { return logger->isEnabledFor(libraryLevel(level)); }

private:
    log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("Quillan");
};

/// The library takes the values of a configuration's ${names} from the environment.
void setProperty(const char* name, const std::string& value) {
    // The 1 overwrites an existing variable, so a repeated initialization takes effect with its
    // new values.
    setenv(name, value.c_str(), 1);
}

// Turns a failure status into an exception, so that the caller handles it together with what the
// library throws.
void configure(const std::filesystem::path& file) {
    if (log4cxx::xml::DOMConfigurator::configure(file.string()) != log4cxx::spi::ConfigurationStatus::Configured) {
        throw engine::FormatException("Cannot read the logger configuration " + file.string());
    }
}

}  // namespace

void Debug::InitializeLogger(const std::filesystem::path& configuration, int portNumber, const std::string& environment,
                             int processId) {
    // The properties must be set before `configure`, which fills in the names while it reads the
    // file.
    setProperty("PortNumber", std::to_string(portNumber));
    setProperty("environment", environment);
    setProperty("pid", std::to_string(processId));

    const auto logger = std::make_shared<LibraryLogger>();
    // Bound before the file is read, so a faulty one still leaves the facade with this logger.
    // Both roles share the one object.
    InitializeLoggers(logger, std::make_shared<IContextLoggerImpl>(logger));
    try {
        configure(configuration);
    } catch (const std::exception&) {
        // Printed directly, because the facade now leads to the very library whose configuration
        // has just failed.
        fmt::print("Caught error: {}\n", engine::FullTextOf(std::current_exception()));
    }
}

}  // namespace kvr::core
