/*
 * Follows texts from their stored rows through the localizer and the locale repository up to the
 * labels that show them. The fixture opens a LocalizationDB, makes it the localizer behind the L
 * functions and stores three texts, so a test can change rows through db and read them back
 * through L. Tests of unopened, second or damaged databases create their own objects beside it.
 * Logged::Take returns how many matching messages were logged, which is how the tests tell a
 * silent miss from a reported failure.
 */
#include "content/localization/label_localizers.h"
#include "content/localization/locale_repository.h"
#include "content/localization/localized_string.h"
#include "content/localization/text_localization.h"
#include "core/localization/l.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/device/application.h"
#include "engine/files/files.h"
#include "support/content/content_test.h"
#include "support/core/thrown.h"

namespace kvr::content {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::UnorderedElementsAre;
namespace L = core::L;

class Texts : public ContentTest {
public:
    // The members below are initialised before this body runs, so config exists when Install opens
    // the database. The text of "bad" asks for argument 1, the second one, which a call with a
    // single argument cannot supply.
    Texts() { Install({{"menu.title", "Nectra"}, {"menu.round", "Round {0}"}, {"bad", "Round {1}"}}); }

    /// What a change of locale does.
    void Install(const core::ILocalizer::Pairs& pairs) {
        // The old database lets go of the file before the new one opens it, since both use the
        // same config.
        if (db) db->Close();
        // Keeps the former localizer alive so that a test can still call it. On the first call db
        // is null, and closed stays null.
        closed = std::exchange(db, std::make_shared<LocalizationDB>());
        db->Init(config, true);
        // The localizer is set before the pairs are written, so lookups through L have to follow
        // later writes.
        L::SetLocalizer(db);
        db->SetPairs(pairs);
    }

    // Shared by successive calls of Install, so rows that an earlier database stored are still in
    // the file for the next one.
    std::shared_ptr<TestDatabaseConfig> config = DatabaseAt("LocalizationDB.db");
    std::shared_ptr<LocalizationDB> db;
    std::shared_ptr<LocalizationDB> closed;
};

TEST(TextLocalization, TheStoredFormsAreReadFromTheirSourceAsTheyAreWalked) {
    using ::testing::ElementsAre;
    using ::testing::Pair;
    // The literal holds a backslash and the letter n, not a line break. Walking the source turns
    // this pair into one, as it does with <br>, and puts the key in lower case.
    std::vector<Localization> release{{"Menu.Title", "a\\nb"}};
    OrderedMap<std::string, std::string> texts;
    std::vector<std::string> keys{"Menu.Title"};
    // The enumerators are made before the sources grow and refer to them instead of copying, so a
    // source must outlive its enumerator. The entries added below are therefore part of the walk.
    const auto fromRelease = TextLocalization::LocEnumerator(release);
    const auto fromTexts = TextLocalization::LocEnumerator(texts);
    const auto fromKeys = TextLocalization::LocEnumerator(keys);
    release.push_back({"Second", "c<br>d"});
    texts.Add("Third", "e");
    keys.push_back("SECOND");

    EXPECT_THAT(fromRelease.ToList(), ElementsAre(Pair("menu.title", "a\nb"), Pair("second", "c\nd")));
    EXPECT_THAT(fromTexts.ToList(), ElementsAre(Pair("third", "e")));
    EXPECT_THAT(fromKeys.ToList(), ElementsAre("menu.title", "second"));
    // A second walk of the same enumerator starts again from the source, so nothing is left over
    // from the first.
    release.clear();
    EXPECT_TRUE(fromRelease.ToList().empty());
}

TEST_F(Texts, AreFoundInAnyCaseAndFallBackToTheKey) {
    EXPECT_EQ(L::LT("Menu.TITLE"), "Nectra");
    EXPECT_EQ(L::LT("Menu.Missing"), "Menu.Missing");
    EXPECT_EQ(L::LT("menu.round", 3), "Round 3");
    // Without arguments the text is not formatted and keeps its placeholder.
    EXPECT_EQ(L::LT("menu.round"), "Round {0}");
    // Formatting fails because {1} needs two arguments. The caller gets the raw text, and the
    // failure is logged once.
    EXPECT_EQ(L::LT("bad", 3), "Round {1}");
    EXPECT_EQ(Logged::Take("Unable to format Round {1} with args 3"), 1);

    db->SetDisabled(true);
    EXPECT_EQ(L::LT("menu.title"), "menu.title");
}

TEST_F(Texts, OnlyAKeyThatIsNotFoundComesBackAsTheValue) {
    // With the database enabled, a miss hands back the key in the caller's spelling. With it
    // disabled, value is emptied, even for a key that has a row. Localize returns the key in both
    // cases.
    const struct {
        bool disabled;
        std::string key;
        std::string value;
    } rows[] = {
        {false, "Menu.Missing", "Menu.Missing"},
        {false, "", ""},
        {true, "menu.title", ""},
        {true, "Menu.Missing", ""},
    };
    for (const auto& [disabled, key, expected] : rows) {
        db->SetDisabled(disabled);
        // Starts with a text that no row expects, which proves that TryLocalize writes value even
        // when it returns false.
        std::string value = "stale";
        EXPECT_FALSE(db->TryLocalize(key, value, {})) << key;
        EXPECT_EQ(value, expected) << key << (disabled ? " disabled" : "");
        EXPECT_EQ(db->Localize(key, {}), key);
    }
}

TEST_F(Texts, FollowEveryWrite) {
    // Hits and misses are both read first, in two spellings each, so that any answer remembered
    // from here would show up as stale after the writes.
    EXPECT_EQ(L::LT("menu.title"), "Nectra");
    EXPECT_EQ(L::LT("Menu.Title"), "Nectra");
    EXPECT_FALSE(L::Has("menu.quit"));
    EXPECT_FALSE(L::Has("Menu.Quit"));
    db->SetPairs({{"menu.quit", "Quit"}, {"menu.title", "Other"}});
    db->RemoveKeys({"menu.round"});
    db->SetChecksums({{"base", "abc"}});
    // Clear drops the checksums but leaves the texts. ClearAndDeleteKeys, further down, removes
    // the texts as well.
    db->Clear();

    std::vector<std::string> keys;
    // The prefix matches in any case and the keys come back in lower case. Of the four keys
    // written so far, menu.round was removed and "bad" lacks the prefix, which leaves two.
    EXPECT_TRUE(db->GetKeysWithPrefix("MENU.", keys));
    EXPECT_THAT(keys, UnorderedElementsAre("menu.quit", "menu.title"));
    EXPECT_EQ(L::LT("menu.title"), "Other");
    EXPECT_EQ(L::LT("Menu.Title"), "Other");
    EXPECT_TRUE(L::Has("Menu.Quit"));
    EXPECT_TRUE(db->GetChecksums().empty());

    db->ClearAndDeleteKeys();
    EXPECT_FALSE(L::Has("menu.quit"));
    // A new text may take the row of one that was read before.
    db->SetPairs({{"menu.again", "Again"}});
    EXPECT_EQ(L::LT("menu.again"), "Again");
}

TEST_F(Texts, ATextThatCannotBeReadShowsItsKeyAndOnlyAFailedReadIsLogged) {
    // Asked while the rows still exist, so the failures below come from reading a text and not
    // from an unknown key.
    ASSERT_TRUE(L::Has("menu.title"));
    // Behind the localizer's back, so that its map of rows still holds both keys.
    const struct {
        const char* statement;
        const char* key;
        const char* logged;
    } rows[] = {
        {"DELETE FROM Lookup WHERE key='menu.title'", "Menu.Title", nullptr},
        {"DROP TABLE Lookup", "MENU.ROUND", "Error localizing MENU.ROUND, error 1 (no such table: Lookup)"},
    };
    // A row that is gone counts as an ordinary miss and stays silent. A missing table is an SQLite
    // error and is logged with the key as the caller spelled it. Either way value receives the
    // key.
    for (const auto& [statement, key, logged] : rows) {
        db->GetCommand(statement).ExecuteNonQuery();
        std::string value;
        EXPECT_FALSE(db->TryLocalize(key, value, {})) << key;
        EXPECT_EQ(value, key);
        // Where no message is expected, the search is for the words that such an error begins
        // with, and the count must be 0.
        EXPECT_EQ(Logged::Take(logged ? logged : "Error localizing"), logged ? 1 : 0) << key;
    }
    // The count is ignored, so the test does not depend on whether or how often this is logged.
    Logged::Take("Cannot reset");
}

TEST_F(Texts, OnlyAChangeOfDisabledRaisesTheVersion) {
    // The order matters, because each row starts from the state that the row before it left: off
    // to on raises the version by 1, on to on by 0, and the same again on the way back.
    const std::pair<bool, int> rows[] = {{true, 1}, {true, 0}, {false, 1}, {false, 0}};
    for (const auto& [disabled, raised] : rows) {
        const auto before = db->Version();
        db->SetDisabled(disabled);
        EXPECT_EQ(db->Version() - before, raised) << disabled;
    }
}

TEST_F(Texts, BeforeTheDatabaseIsOpenedClearDoesNothingAndWritesFail) {
    LocalizationDB unopened;
    const auto version = unopened.Version();
    EXPECT_NO_THROW(unopened.Clear());
    // An unchanged version tells anyone who compares versions that there is nothing to read again.
    EXPECT_EQ(unopened.Version(), version);
    EXPECT_THAT([&] { unopened.SetPairs({{"a", "1"}}); }, Fails("Connection not initialized"));

    const auto repository = Add<SqliteLocaleRepository>();
    EXPECT_NO_THROW(repository->Clear());
    // An empty write has nothing to store and succeeds without a connection. One text is enough to
    // need it, and so is reading the checksums.
    EXPECT_TRUE(repository->Write({}).Succeeded());
    EXPECT_THAT([&] { repository->Write({{"base", {"md5-1", {{"a", "1"}}}}}); }, Fails("Connection not initialized"));
    core::ErrorInfo error;
    EXPECT_THAT([&] { repository->GetChecksums(error); }, Fails("Connection not initialized"));
}

TEST_F(Texts, WritingNoReleasesChangesNothing) {
    const auto repository = Add<SqliteLocaleRepository>();
    repository->localeDB = db;
    db->SetChecksums({{"base", "md5-1"}});
    // Taken after SetChecksums, so that a rise caused by that call cannot be mistaken for one
    // caused by the empty write.
    const auto version = db->Version();
    EXPECT_TRUE(repository->Write({}).Succeeded());
    EXPECT_EQ(db->Version(), version);
    core::ErrorInfo error;
    EXPECT_THAT(repository->GetChecksums(error), UnorderedElementsAre(::testing::Pair("base", "md5-1")));
}

TEST_F(Texts, WritesBelongToTheTransactionThatTheCallerBegan) {
    // Begun directly on the connection, so the three writes must join it. SQLite refuses a BEGIN
    // inside an open transaction, and a COMMIT by one of the writes would make its rows permanent.
    db->GetCommand("BEGIN TRANSACTION").ExecuteNonQuery();
    db->SetPairs({{"menu.quit", "Quit"}, {"menu.help", "Help"}});
    db->RemoveKeys({"menu.title", "menu.round"});
    db->SetChecksums({{"base", "abc"}, {"cards", "def"}});
    // Done shows that the caller's transaction was still open; had a write ended it, there would
    // be nothing to roll back and the statement would fail.
    EXPECT_EQ(db->GetCommand("ROLLBACK TRANSACTION").ExecuteNonQuery(), SQLite3::Result::Done);

    // Lookups agree with the file after the rollback too: the removed title is found again and the
    // added key is not.
    EXPECT_EQ(L::LT("menu.title"), "Nectra");
    EXPECT_FALSE(L::Has("menu.quit"));
    EXPECT_TRUE(db->GetChecksums().empty());
    EXPECT_EQ(Logged::Take("Unhandled SQLite3 error"), 0);
}

TEST_F(Texts, AReopenedDatabaseReadsTheTextsOfItsNewFile) {
    // Read once from the first file, so that a remembered text would give itself away after the
    // change of file.
    EXPECT_EQ(L::LT("menu.title"), "Nectra");
    const auto other = DatabaseAt("other.db");
    LocalizationDB writer;
    writer.Init(other, false);
    writer.SetPairs({{"menu.title", "Andere"}});
    writer.Close();

    db->Close();
    // The same object is opened on another file and is still the localizer, so L needs no new
    // SetLocalizer.
    db->Init(other, true);
    EXPECT_EQ(L::LT("menu.title"), "Andere");
}

TEST_F(Texts, AClosedDatabaseGivesUpItsExclusiveLockAndMissesEveryKey) {
    // Set before the two calls of Install, so that both of their databases open under the Android
    // profile.
    device->profile.platform = RuntimePlatform::Android;
    Install({{"menu.title", "Erste"}, {"kept", "Bleibt"}});
    EXPECT_EQ(L::LT("menu.title"), "Erste");
    // Opens and writes the file that the first database had open, which an exclusive lock still
    // held by that one would prevent.
    Install({{"menu.title", "Seconde"}});

    EXPECT_EQ(L::LT("menu.title"), "Seconde");
    // Stored by the first database and read by the second from the file they share.
    EXPECT_EQ(L::LT("kept"), "Bleibt");
    // A lookup in the closed database falls back to the key, whereas a write throws, even one
    // without any pairs.
    EXPECT_EQ(closed->Localize("menu.title", {}), "menu.title");
    EXPECT_THAT([&] { closed->SetPairs({}); }, Fails("Connection not initialized"));
}

TEST_F(Texts, CorruptionDeletesTheFileAndQuitsWithoutTouchingTheClosedDatabase) {
    db->Close();
    // Read after Close, as a copy from which each pass makes its own damaged file.
    const std::string sound = Files::ReadAll(config->path);
    constexpr std::size_t lookupPages = 2 * 4096;
    // The lambdas reach db through the fixture, so each one acts on the database made in its own
    // pass.
    const std::function<void()> uses[] = {[&] { EXPECT_EQ(db->Localize("menu.title", {}), "menu.title"); },
                                          [&] { db->SetPairs({{"a", "1"}, {"b", "2"}}); },
                                          [&] { db->RemoveKeys({"menu.title", "bad"}); },
                                          [&] { db->ClearAndDeleteKeys(); }};
    for (const auto& use : uses) {
        // Overwrites the last 8192 bytes and keeps the length, so the header that SQLite expects
        // at the start stays intact. The file must be at least that long, because the subtraction
        // is unsigned.
        folder.Write(config->path, sound.substr(0, sound.size() - lookupPages) + std::string(lookupPages, '\xAB'));
        db = std::make_shared<LocalizationDB>();
        db->Init(config, true);
        use();

        // One message per use, though two of the uses pass two keys: after the first failure the
        // database is closed, and the remaining work must not be tried on it.
        EXPECT_EQ(Logged::Take("DB LocalizationDB corrupt, forcing restart"), 1);
        EXPECT_FALSE(std::filesystem::exists(config->path));
        Logged::Take("Cannot reset");
    }
    EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(Texts, ALocalizedStringMovesOnlyWithItsOwnTextAndFollowsANewLocalizer) {
    LocalizedString title("menu.title");
    const auto first = title.Version();
    const auto sameVersion = db->Version();

    Install({{"menu.title", "Nektra"}});
    // Both databases stand at the same version number, so comparing numbers alone would miss the
    // change. The string has to notice that the localizer is a different one.
    ASSERT_EQ(db->Version(), sameVersion);
    EXPECT_EQ(title.DisplayText(), "Nektra");
    const auto second = title.Version();
    EXPECT_GT(second, first);

    // Writes a key that the string does not use, so its own version must stay where it is.
    db->SetPairs({{"unrelated", "x"}});
    EXPECT_EQ(title.Version(), second);
    title.Set("menu.round", {2});
    EXPECT_EQ(title.DisplayText(), "Round 2");
}

TEST_F(Texts, LabelsShowTheirKeyThroughASubstitutor) {
    struct ToTitle : AbstractLocalizationSubstitutor {
        std::string Substitute(const std::string& key) override { return key == "any" ? "menu.title" : key; }
    };
    db->SetPairs({{"two", "one<br>two"}});
    const auto label = Build(R"({"RectTransform": {}, "RichLabel": {}})");
    label->AddComponent<ToTitle>();
    const auto localizer = label->AddComponent<RichTextLocalizer>();
    // Substitute only knows "any", so the spaces must be gone before it is asked; " any " would
    // come back unchanged and show as it is.
    localizer->SetLocKey(" any ");
    EXPECT_EQ(label->GetComponent<RichLabel>()->text, "Nectra");
    localizer->SetLocKey("two");
    EXPECT_EQ(label->GetComponent<RichLabel>()->text, "one\ntwo");

    // The substitutor is looked for once: one that comes after the first text is not used, and the key keeps its
    // spaces.
    const auto early = Build(R"({"RectTransform": {}, "RichLabel": {}, "RichTextLocalizer": {"locKey": "two"}})");
    EXPECT_EQ(early->GetComponent<RichLabel>()->text, "one\ntwo");
    early->AddComponent<ToTitle>();
    early->GetComponent<RichTextLocalizer>()->SetLocKey(" any ");
    // No text is stored under the key with its spaces, so the label falls back to showing that
    // key.
    EXPECT_EQ(early->GetComponent<RichLabel>()->text, " any ");
}

TEST_F(Texts, EarlyLabelsGoByTheLanguageOfTheDevice) {
    for (const auto& [locale, text] : {std::pair{"de-DE", "Laden"}, {"ja-JP", "Chargement"}}) {
        // Set before Build, because the label picks its text while it is built. The device writes
        // de-DE and the table de_DE, and the two must match. For ja-JP there is no entry, and the
        // label shows the first one listed.
        device->profile.locale = locale;
        const auto object = Build(R"({"RectTransform": {}, "RichLabel": {}, "PreLocalizationRichTextLocalizer":
                                      {"translations": [["fr_FR", "Chargement"], ["de_DE", "Laden"]]}})");
        EXPECT_EQ(object->GetComponent<RichLabel>()->text, text);
    }
}

TEST_F(Texts, TheRepositoryRecordsChecksumsOnlyWhenAllTextsAreStored) {
    const auto repository = Add<SqliteLocaleRepository>();
    repository->localeDB = db;
    core::ErrorInfo error;
    EXPECT_TRUE(repository->Write({{"base", {"md5-1", {{"Menu.Help", "a\\nb<br>c"}}}}}).Succeeded());
    EXPECT_EQ(L::LT("menu.help"), "a\nb\nc");
    // Write adds to the rows that are there and does not replace them.
    EXPECT_EQ(L::LT("menu.title"), "Nectra");

    // Makes SQLite refuse the single key "no", so that the first release below fails while the
    // second can still be stored.
    db->GetCommand("CREATE TRIGGER refuse BEFORE INSERT ON Lookup WHEN new.key='no' BEGIN SELECT RAISE(FAIL, ''); END")
        .ExecuteNonQuery();
    const LocalizationReleases releases{{"broken", {"md5-2", {{"no", "x"}}}}, {"later", {"md5-3", {{"yes", "y"}}}}};
    EXPECT_EQ(repository->Write(releases).Code, 2700001);
    EXPECT_EQ(L::LT("yes"), "y");
    // Checksums are recorded after the texts and only if none failed. The text of "later" was
    // stored, yet neither md5-2 nor md5-3 appears, and the earlier checksum of "base" is kept.
    EXPECT_THAT(repository->GetChecksums(error), UnorderedElementsAre(::testing::Pair("base", "md5-1")));
    Logged::TakeAll();
}

TEST_F(Texts, TheRepositoryStopsWritingOnceItsDatabaseClosesMidWrite) {
    // As the handler of a corrupt file does.
    struct ClosingAtFailure : DefaultLocalizationErrorHandler {
        using DefaultLocalizationErrorHandler::DefaultLocalizationErrorHandler;
        bool HandleError(SQLite3::Result result, const std::string& prefix) override {
            // The answer comes from the default handler before the database is closed, so it says
            // nothing about the closing. The repository has to notice that by itself.
            const bool goOn = DefaultLocalizationErrorHandler::HandleError(result, prefix);
            if (!SQLite3::IsSuccess(result)) db->Close();
            return goOn;
        }
    };
    const auto repository = Add<SqliteLocaleRepository>();
    const LocalizationReleases releases{{"first", {"md5-1", {{"no", "x"}}}}, {"second", {"md5-2", {{"yes", "y"}}}}};
    // The two cases fail at different stages: the first at a text of the first release, the second
    // at the checksum of the second release, when the texts are already stored.
    const struct {
        const char* table;
        const char* refused;
    } cases[] = {{"Lookup", "no"}, {"Checksums", "second"}};
    for (const auto& [table, refused] : cases) {
        SCOPED_TRACE(table);
        // Each case gets its own file, so the trigger of the first does not act in the second.
        repository->localeDB = std::make_shared<LocalizationDB>();
        repository->localeDB->Init(DatabaseAt(std::string(table) + ".db"), true);
        repository->localeDB->SetErrorHandler(std::make_shared<ClosingAtFailure>(repository->localeDB.get()));
        repository->localeDB
            ->GetCommand(std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + table + " WHEN new.key='" + refused +
                         "' BEGIN SELECT RAISE(FAIL, ''); END")
            .ExecuteNonQuery();

        core::ErrorInfo error;
        // One more write to the closed database would throw "Connection not initialized", so
        // returning an error without a throw shows that the writing stopped.
        EXPECT_NO_THROW(error = repository->Write(releases));
        EXPECT_EQ(error.Code, 2700001);
        EXPECT_FALSE(repository->localeDB->Initialized());
        Logged::TakeAll();
    }
}

TEST_F(Texts, LanguagesMapToLocales) {
    using enum SystemLanguage;
    const std::tuple<SystemLanguage, Locale, const char*> rows[] = {
        {Portuguese, Locale::pt_BR, nullptr},
        {ChineseTraditional, Locale::zh_CN, nullptr},
        {Vietnamese, Locale::en_US, "Unsupported SystemLanguage Vietnamese, falling back to en_US"},
        {Hindi, Locale::en_US, "Unexpected SystemLanguage: Hindi, falling back to en_US"},
        {Unknown, Locale::en_US, "SystemLanguage unknown, falling back to en_US"}};
    for (const auto& [language, locale, logged] : rows) {
        EXPECT_EQ(TextLocalization::SystemLanguageToLocale(language), locale);
        // Each of the three messages contains "SystemLanguage", so a count of 0 for that word
        // means that the mapping was silent.
        EXPECT_EQ(Logged::Take(logged ? logged : "SystemLanguage"), logged ? 1 : 0);
    }
    // By code point Ä comes after B, but German order puts it with A. Likewise "a" (97) comes
    // after "B" (66) by code point, yet xx_XX sorts it first.
    EXPECT_LT(TextLocalization::ToCultureInfo(Locale::de_DE).Compare("Äpfel", "Birne"), 0);
    EXPECT_LT(TextLocalization::ToCultureInfo(Locale::xx_XX).Compare("a", "B"), 0);
}

}  // namespace
}  // namespace kvr::content
