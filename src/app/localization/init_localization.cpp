#include "app/localization/init_localization.h"

#include <boost/describe/enum_to_string.hpp>

#include "app/broadcast/broadcast_content_provider.h"
#include "app/localization/localization_database_config.h"
#include "content/localization/localization_db.h"
#include "core/localization/l.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/files/files.h"
#include "net/localization/localization_provider.h"

namespace kvr::app {

using namespace engine;
namespace Strings = core::Strings;

namespace {

/// The file's text; none when it cannot be read, which is logged: the package is meant to hold the texts of every
/// locale that the app offers.
std::optional<std::string> tryRead(const std::string& address) {
    try {
        return Files::ReadAddress(address);
    } catch (const IOException& error) {
        Log::Error(error.Message());
    }
    return std::nullopt;
}

std::string textOf(const Ref<TextAsset>& asset) {
    return asset ? asset->text : "";
}

/// The file of every asset folder, the app's own first: an edition's folder, searched before the app's, adds its
/// texts and overrides the app's where they share a key.
std::string assetsText(const std::string& file) {
    std::string text;
    try {
        for (const std::string& each : Resources::ReadEach(file)) text += Strings::TrimFormatCharacters(each) + "\n";
    } catch (const IOException& error) {
        Log::Error(error.Message());
    }
    return text;
}

/// The locale's texts from the unpacked package, else the package itself, else the assets. A file that is there counts
/// as found even when it is empty, so the package is not asked; the assets are, as long as there is no text. A locale
/// that none of the three holds has no texts, and every lookup gives its key.
std::string packagedText(const std::string& localeName) {
    const std::string file = "Localization/" + localeName + ".txt";
    std::optional<std::string> text = tryRead(Application::AssetsPath() / file);
    if (!text) text = tryRead("jar:file://" + Application::PackagePath().string() + "!/assets/" + file);
    if (!text || text->empty()) text = assetsText(file);
    return *text;
}

std::string broadcastText(const Ref<BroadcastContentProvider>& provider, const std::string& localeName) {
    if (!provider) return "";
    return textOf(provider->LoadText(localeName + ".txt"));
}

}  // namespace

Routine InitLocalization::execute() {
    core::Finder::FindOrThrow<net::LocalizationProvider>()->Clear();
    if (auto* previous = dynamic_cast<content::LocalizationDB*>(&core::L::Localizer())) previous->Close();

    const auto database = std::make_shared<content::LocalizationDB>();
    database->Init(std::make_shared<TambleLocalizationDatabaseConfig>(), true);
    content::TextLocalization::SetCurrentLocale(locale);
    // The new database is the localizer from here on, so it is the one that shows keys in debug mode.
    database->SetDisabled(debugMode);
    core::L::Localizer().Clear();
    while (!database->Initialized()) co_yield NextFrame;
    core::L::SetLocalizer(database);

    const auto broadcast = core::Finder::TryFind<BroadcastContentProvider>();
    while (broadcast && !broadcast->Initialized()) co_yield NextFrame;
    const std::string name = boost::describe::enum_to_string(locale, "");
    database->SetPairs(ParseLocalizationText(Strings::TrimFormatCharacters(packagedText(name)) + "\n" +
                                             Strings::TrimFormatCharacters(broadcastText(broadcast, name))));
}

core::ILocalizer::Pairs ParseLocalizationText(std::string_view text) {
    OrderedMap<std::string, std::string> texts;
    for (const auto& line : Strings::Split(Strings::Replace(text, "\r", "\n"), '\n', Strings::EmptyParts::Drop)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            Log::Error("Malformed loc entry: '" + line + "'");
            continue;
        }
        // Only an escaped line feed means a line break here; markup such as "<br>" is the text's own.
        texts.insert_or_assign(Strings::ToLower(Strings::Trim(line.substr(0, equals))),
                               Strings::Replace(Strings::Trim(line.substr(equals + 1)), "\\n", "\n"));
    }
    core::ILocalizer::Pairs pairs;
    for (const auto& pair : texts) pairs.push_back(pair);
    return pairs;
}

}  // namespace kvr::app
