// The app language and its texts: the stored language at start, missing keys and files, the change event and the
// labels that follow it, NFC texts; and the two input companions of the right-to-left fix.
#include "ui/localisation/LocalisationData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gui/InputField.h"
#include "platform/gui/Label.h"
#include "platform/store/Preferences.h"
#include "platform/text/Unicode.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/localisation/FontManager.h"
#include "ui/localisation/Localisable.h"
#include "ui/localisation/RTLEditToDisplayable.h"
#include "ui/localisation/RtlText.h"
#include "ui/widgets/InputFieldNormalizer.h"

namespace vendrel {
namespace {

std::string utf8(std::u16string_view text) {
    return plat::Unicode::toUtf8(text);
}

const std::string kitab = utf8(u"\u0643\u062A\u0627\u0628");       // book
const std::string kitabShaped = utf8(u"\uFE8F\uFE8E\uFE98\uFEDB"); // its forms, in visual order
const std::string shalom = utf8(u"\u05E9\u05DC\u05D5\u05DD");

class Localisation : public testing::UiTest {
protected:
    Localisation() {
        plat::Preferences::deleteAll();
        addFile("eng", R"({"newFolder": "New folder", "ui_save": "Save"})");
        // "café" stored decomposed: e followed by a combining acute accent
        addFile("arb", R"({"newFolder": ")" + kitab + R"(", "cafe": "cafe\u0301"})");
    }
    ~Localisation() override { plat::Preferences::deleteAll(); }

    void addFile(const std::string& key, std::string json) {
        scene.resources().add<plat::TextAsset>("Localization/localization_" + key,
                                               std::make_shared<plat::TextAsset>(plat::TextAsset{std::move(json)}));
    }
    // The language component on a fresh object, as a start with `stored` in the preferences finds it.
    LocalisationData& startWith(std::string_view stored) {
        plat::Preferences::setString("language", stored);
        return make("core").add<LocalisationData>();
    }
    bool logged(plat::LogLevel level, const std::string& message) const {
        for (const auto& [lineLevel, line] : logs.lines)
            if (lineLevel == level && line == message)
                return true;
        return false;
    }
};

TEST_F(Localisation, TheStoredLanguageIsUsedAndItsTextsComeOutComposed) {
    startWith("arb"); // never picked from a device's language, but kept once stored
    EXPECT_EQ(LocalisationData::languageKey, "arb");
    EXPECT_EQ(LocalisationData::get("newFolder"), kitab);
    EXPECT_EQ(LocalisationData::get("cafe"), utf8(u"caf\u00E9"));
    EXPECT_EQ(logs.count(), 0u);
}

TEST_F(Localisation, MissingKeysAndFilesGiveEmptyTexts) {
    EXPECT_EQ(LocalisationData::get("newFolder"), ""); // no instance yet
    EXPECT_TRUE(logged(plat::LogLevel::Error, "null instance"));

    LocalisationData& data = startWith("eng");
    EXPECT_EQ(LocalisationData::get("noSuchKey"), "");
    EXPECT_TRUE(logged(plat::LogLevel::Warning, "noSuchKey not found"));
    data.gameObject().remove(data);

    // "kor" has no file here; "xyz" is no language key, so even a resource of that name is never read.
    addFile("xyz", R"({"newFolder": "not a language"})");
    for (const char* stored : {"kor", "xyz"}) {
        SCOPED_TRACE(stored);
        LocalisationData& other = startWith(stored);
        EXPECT_EQ(LocalisationData::languageKey, stored); // used as it is
        EXPECT_EQ(plat::Preferences::getString("language"), stored);
        EXPECT_EQ(LocalisationData::get("newFolder"), "");
        EXPECT_TRUE(logged(plat::LogLevel::Error, std::string("Language file not found for: localization_") + stored));
        other.gameObject().remove(other);
    }
}

TEST_F(Localisation, SetLanguageRaisesOnChangeAndLabelsFollow) {
    plat::Preferences::setInt("minchoFont", 1);
    make("fonts").add<FontManager>();
    LocalisationData& data = startWith("eng");
    int changes = 0;
    data.ON_CHANGE.subscribe([&] { ++changes; });

    plat::GameObject& plainObject = make("plain");
    auto& plain = plainObject.add<plat::Label>();
    plainObject.add<Localisable>().key = "newFolder";
    plat::GameObject& rtlObject = make("rtl");
    auto& rtl = rtlObject.add<RtlText>();
    rtlObject.add<Localisable>().key = "newFolder";
    step(); // the labels fill themselves before their first frame
    EXPECT_EQ(plain.text(), "New folder");
    EXPECT_EQ(plain.font, "serif");
    EXPECT_EQ(rtl.text(), "New folder");

    data.setLanguage("arb");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(plat::Preferences::getString("language"), "arb");
    // Both labels hold the file's text and show the shaped word.
    EXPECT_EQ(plain.text(), kitab);
    EXPECT_EQ(rtl.text(), kitab);
    ASSERT_EQ(plain.shownLines().size(), 1u);
    EXPECT_EQ(plain.shownLines()[0].text, kitabShaped);

    // A language without a file: the event still comes, the old texts stay, the choice is stored anyway.
    data.setLanguage("kor");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(LocalisationData::languageKey, "kor");
    EXPECT_EQ(plat::Preferences::getString("language"), "kor");
    EXPECT_EQ(plain.text(), kitab);

    // A removed label no longer listens.
    plainObject.destroy();
    data.setLanguage("eng");
    EXPECT_EQ(rtl.text(), "New folder");
}

TEST_F(Localisation, InputCompanionsNormaliseAndMirrorTheTypedText) {
    plat::GameObject& fieldObject = make("field");
    auto& field = fieldObject.add<plat::InputField>();
    auto& normalizer = fieldObject.add<InputFieldNormalizer>();
    field.setText(utf8(u"cafe\u0301"));
    normalizer.onChange();
    EXPECT_EQ(field.text(), utf8(u"caf\u00E9"));

    auto& display = make("display").add<plat::Label>();
    auto& mirror = make("mirror").add<RTLEditToDisplayable>();
    mirror.displayLabel = &display;
    mirror.onInputChange(shalom);
    EXPECT_EQ(display.text(), shalom);
    mirror.onInputChange("abc");
    EXPECT_EQ(display.text(), "abc");
}

} // namespace
} // namespace vendrel
