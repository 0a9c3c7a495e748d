// The desktop's language from its locale variables, and the app language a first start picks from it.
#include "platform/device/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/Preferences.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace {

// Sets the locale variables case by case, asks for the system language and checks both its
// two-letter code and the app's own key; a last test follows that choice through a first start
// into the stored preference and the loaded texts. The environment belongs to the whole process,
// so LocaleEnvironment clears it on construction and restores it on destruction. This array fixes
// the index order that the saved values and each case's values share.
constexpr const char* localeVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Clears the locale variables for one test and puts the process's own back afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (std::size_t i = 0; i < std::size(localeVariables); ++i) {
            // The value is copied into a string before unsetenv, because the pointer from getenv
            // may not stay valid after the environment changes.
            if (const char* value = std::getenv(localeVariables[i]))
                saved_[i] = value;
            unsetenv(localeVariables[i]);
        }
    }
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < std::size(localeVariables); ++i) {
            // An empty optional means the variable was unset, which differs from one set to an
            // empty string, so it is unset again rather than set to "".
            if (saved_[i])
                setenv(localeVariables[i], saved_[i]->c_str(), 1);
            else
                unsetenv(localeVariables[i]);
        }
    }
    // A copy would restore the environment a second time, at the end of its own lifetime.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    std::optional<std::string> saved_[std::size(localeVariables)];
};

TEST(SystemLanguage, LocaleVariablesGiveTheLanguageAndTheAppKey) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
        const char* appKey;
    };
    // A null leaves the variable unset, while "" sets it empty. "pt_BR.UTF-8" is cut at the
    // underscore to "pt", which maps to "brz"; "@" and "-" end the language as well, and "FR_ca"
    // is lowered to "fr". A name without a usable language falls back to "en".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en", "eng"}, // nothing set
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt", "brz"},
        {nullptr, nullptr, nullptr, "C", "en", "eng"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en", "eng"},
        {nullptr, "POSIX", nullptr, "fr_FR.UTF-8", "en", "eng"}, // LC_ALL wins over LANG, also when it is POSIX
        {nullptr, nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "de", "ger"},
        {"it_IT:en_GB", "ja_JP.UTF-8", nullptr, nullptr, "it", "itl"}, // LANGUAGE first, its first entry only
        {"", "ko_KR.UTF-8", nullptr, nullptr, "ko", "kor"},            // an empty variable counts as unset
        {nullptr, nullptr, nullptr, "es_ES@euro", "es", "spn"},
        {nullptr, nullptr, nullptr, "vi-VN", "vi", "vnm"},
        {nullptr, nullptr, nullptr, "ja", "ja", "jpn"},
        {nullptr, nullptr, nullptr, "FR_ca", "fr", "fre"},
        {nullptr, nullptr, nullptr, "ar_EG.UTF-8", "ar", "arb"},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "zh", "chz"},
        {nullptr, nullptr, nullptr, "hi_IN", "hi", "hnd"},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "en", "eng"},
        // names that are no language
        {nullptr, nullptr, nullptr, "x", "en", "eng"},
        {nullptr, nullptr, nullptr, "12_34", "en", "eng"},
        {nullptr, nullptr, nullptr, ".UTF-8", "en", "eng"},
    };
    for (const Case& c : cases) {
        // Made anew in each pass, so variables set by one case are gone before the next.
        LocaleEnvironment environment;
        // Must list the fields in the order of localeVariables, since both are read with the same
        // index.
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (std::size_t i = 0; i < std::size(localeVariables); ++i)
            if (values[i])
                setenv(localeVariables[i], values[i], 1);
        const std::string code = plat::SystemLanguage::code();
        // A std::string cannot be built from a null pointer, so unset variables are shown as "-".
        SCOPED_TRACE(std::string(c.language ? c.language : "-") + " " + (c.lcAll ? c.lcAll : "-") + " " +
                     (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(LocalisationData::keyForSystemLanguage(code), c.appKey);
    }
}

// A first start (no stored language) takes the desktop's, stores it at once and loads its file.
class FirstStart : public testing::UiTest {
protected:
    FirstStart() { plat::Preferences::deleteAll(); }
    ~FirstStart() override { plat::Preferences::deleteAll(); }
    // As a member it clears the variables before the test body runs, and it restores them after
    // the destructor body has cleared the preferences.
    LocaleEnvironment environment;
};

TEST_F(FirstStart, TakesTheDesktopLanguageAndStoresIt) {
    // The file and LANG must both be in place before the component is added: the checks follow
    // without a frame, so picking, storing and loading all happen during add.
    scene.resources().add<plat::TextAsset>(
        "Localization/localization_brz",
        std::make_shared<plat::TextAsset>(plat::TextAsset{R"({"ui_save": "Salvar"})"}));
    setenv("LANG", "pt_BR.UTF-8", 1);
    make("core").add<LocalisationData>();
    EXPECT_EQ(LocalisationData::languageKey, "brz");
    EXPECT_EQ(plat::Preferences::getString("language"), "brz");
    EXPECT_EQ(LocalisationData::get("ui_save"), "Salvar");
}

} // namespace
} // namespace vendrel
