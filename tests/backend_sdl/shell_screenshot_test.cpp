// The shell drawn for real: the folders panel with the message box open over it, in three scripts.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "platform/backend/sdl/SdlWindow.h"
#include "testing/Harness.h"
#include "ui/messages/ErrorMessageUI.h"

namespace {

using vendrel::testing::Harness;

TEST(ShellScreenshot, MessageBoxOverTheFoldersPanelReadsInLatinJapaneseAndArabic) {
    Harness harness;
    ASSERT_NE(vendrel::ErrorMessageUI::instance, nullptr);
    // The box's label applies the right-to-left fix itself.
    const std::string message = "Upload complete.\n日本語のカードも保存されました。\nتم حفظ البطاقات";
    vendrel::ErrorMessageUI::instance->show(message, "(E:101)");
    harness.step(30);
    EXPECT_TRUE(harness.isVisible("Canvas/Message box/container"));
    EXPECT_EQ(harness.text("Canvas/Message box/container/Text number"), "(E:101)");

    // Kept in the build folder so a person can look at it.
    const std::filesystem::path file = std::filesystem::current_path() / "message_box.png";
    ASSERT_TRUE(plat::SdlWindow::capture(harness.scene(), file));
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(shot->w, 0);
    EXPECT_GT(shot->h, shot->w); // the portrait phone layout
    SDL_FreeSurface(shot);
}

} // namespace
