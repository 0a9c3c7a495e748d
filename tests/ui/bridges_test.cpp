// Tests of the shell's native bridges through recording plug-ins, and of the desktop's stand-ins behind them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/headless/MemoryClipboard.h"
#include "platform/device/AddressOpener.h"
#include "platform/device/DesktopClipboard.h"
#include "platform/device/DesktopFilePicker.h"
#include "platform/device/DesktopSettingsScreens.h"
#include "platform/device/DesktopWebView.h"
#include "platform/device/NativeBridge.h"
#include "platform/device/RecordingAddressOpener.h"
#include "platform/device/RecordingPlugin.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/bridges/AndroidBoard.h"
#include "ui/bridges/AndroidPicker.h"
#include "ui/bridges/AppSettingsLauncher.h"
#include "ui/bridges/Clipboard.h"
#include "ui/bridges/FilePicker.h"
#include "ui/bridges/FilePickerPanel.h"
#include "ui/bridges/WebView.h"
#include "ui/bridges/WebViewAndroid.h"

namespace vendrel {
namespace {

using Call = plat::RecordingPlugin::Call;
using Args = std::vector<std::string>;

// Each bridge is tested in two stages: a recording plug-in registered in NativeBridge under the
// bridge's own class name captures the method names and arguments, and then, in most tests, the
// desktop's plug-in takes its place under the same name. The registrations are static and hold
// plain pointers to fixture members or test locals, so what is installed has to be taken out
// again. Web addresses end in a recording opener, so no browser starts. The file picker and the
// web view also need a scene, because their components work on game objects and over frames.
class BridgesTest : public testing::UiTest {
protected:
    BridgesTest() { plat::AddressOpener::install(&opener); }
    ~BridgesTest() override {
        // This body runs before `plugin` and `opener` are destroyed, so the static registrations
        // let go of them while they still exist.
        plat::NativeBridge::clear();
        plat::AddressOpener::install(nullptr);
    }
    plat::RecordingPlugin plugin;
    plat::RecordingAddressOpener opener;
};

// Both entry points run over the same table: acceptable() gives the verdict and open() has to
// agree with it. Accepted addresses are collected in table order, so a refused address that still
// reached the opener, or an accepted one that was altered on the way, breaks the final comparison.
TEST(AddressOpenerTest, OnlyPlainWebAndMailAddressesAreOpened) {
    struct Case {
        std::string address;
        bool accepted;
    };
    // Two literals need care. The UTF-8 address is split after \xbc because a hex escape takes
    // every hex digit that follows, and the "c" of "cher" is one. The zero-byte address passes its
    // length, 20 characters up to the slash plus the zero byte and the "a", which makes 22;
    // without the length the string would end at the zero byte.
    const Case cases[] = {
        {"http://example.org", true},
        {"https://example.org/Vendrel/support/index.html?t=a", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:help@example.org", true},
        {"https://b\xc3\xbc"
         "cher.example/\xc3\xa9",
         true}, // UTF-8 is not a control character
        {"", false},
        {"http://", false},
        {"mailto:", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"-https://example.org", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\ta", false},
        {"https://example.org/\na", false},
        {std::string("https://example.org/\0a", 22), false},
        {"https://example.org/\x7f", false},
        {" https://example.org", false},
    };
    plat::RecordingAddressOpener opener;
    plat::AddressOpener::install(&opener);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(plat::AddressOpener::acceptable(c.address), c.accepted) << c.address;
        EXPECT_EQ(plat::AddressOpener::open(c.address), c.accepted) << c.address;
        if (c.accepted)
            expected.push_back(c.address);
    }
    // The recorder is a local, so it is uninstalled before the test returns. Its list can still be
    // read afterwards.
    plat::AddressOpener::install(nullptr);
    EXPECT_EQ(opener.opened, expected);
}

TEST_F(BridgesTest, ClipboardGoesThroughItsPlugin) {
    // The recording plug-in stores no text: getText answers with this prepared result, whatever
    // setText was given. That is why the next read does not return the folder code.
    plugin.results["getText"] = "from the system";
    plat::NativeBridge::install(std::string(AndroidBoard::javaClass), &plugin);
    Clipboard::SetText("FOLDER-CODE-42");
    EXPECT_EQ(Clipboard::GetText(), "from the system");
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{"setText", {"FOLDER-CODE-42"}}, {"getText", {}}}));

    // The desktop's plug-in is the installed clipboard.
    plat::MemoryClipboard memory;
    plat::Clipboard::install(&memory);
    // The desktop plug-in gets no clipboard passed in; it finds `memory` through the static
    // installation, so that has to be in place before the calls below.
    plat::DesktopClipboard desktop;
    plat::NativeBridge::install(std::string(AndroidBoard::javaClass), &desktop);
    Clipboard::SetText("copied");
    EXPECT_EQ(memory.text(), "copied");
    EXPECT_EQ(Clipboard::GetText(), "copied");
    plat::Clipboard::install(nullptr);

    // Installing null under the name takes the plug-in away. Both calls below then log one line
    // each, and the total of two also shows that the earlier stages logged nothing.
    plat::NativeBridge::install(std::string(AndroidBoard::javaClass), nullptr);
    Clipboard::SetText("lost"); // a missing plug-in ends the call, logged
    EXPECT_EQ(Clipboard::GetText(), "");
    EXPECT_EQ(logs.count(), 2u);
}

TEST_F(BridgesTest, PickedFileIsAnsweredByNameAndItsRowsLogged) {
    plat::NativeBridge::install(std::string(AndroidPicker::javaClass), &plugin);
    // The object has to carry this name, because the answer is delivered by object name and method
    // name, not through a pointer.
    plat::GameObject& object = make(FilePicker::objectName);
    object.add<FilePicker>();
    FilePickerPanel& panel = object.add<FilePickerPanel>();
    panel.onOpenPicker();
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{"OpenPicker", {}}}));

    // The text is split at \n only and fields are not trimmed. The first row drops its third
    // column, the empty row and the row of two spaces give no line, "only one\r" keeps its
    // carriage return in the warning, and " x , y " keeps its spaces.
    scene.deliver(FilePicker::objectName, "OnFileSelected", "front,back,extra\n\n  \nonly one\r\n x , y ");
    step();
    using L = plat::LogLevel;
    EXPECT_EQ(logs.lines, (std::vector<std::pair<L, std::string>>{
                              {L::Info, "Column 1: front, Column 2: back"},
                              {L::Warning, "Row does not contain enough columns: only one\r"},
                              {L::Info, "Column 1:  x , Column 2:  y "},
                          }));
}

TEST_F(BridgesTest, DesktopPickerReadsAtMostOneMebibyte) {
    // The process id in the name keeps test runs that share the temporary folder from writing to
    // the same file.
    const auto file = std::filesystem::temp_directory_path() / ("vendrel_pick_" + std::to_string(::getpid()));
    {
        // The inner scope closes the stream, so all bytes are in the file before it is read back.
        // The file is ten bytes over the limit, and those ten must be cut off.
        std::ofstream out(file, std::ios::binary);
        out << std::string(plat::DesktopFilePicker::maxBytes + 10, 'x');
    }
    EXPECT_EQ(plat::DesktopFilePicker::readHead(file.string())->size(), plat::DesktopFilePicker::maxBytes);
    {
        // Opening for output empties the file first, so the four bytes written here are all it
        // holds. A file below the limit comes back whole and without padding.
        std::ofstream out(file, std::ios::binary);
        out << "a,b\n";
    }
    EXPECT_EQ(plat::DesktopFilePicker::readHead(file.string()), "a,b\n");
    std::filesystem::remove(file);
    // A file that can't be read gives no value, which callers can tell apart from an empty file's
    // empty string.
    EXPECT_EQ(plat::DesktopFilePicker::readHead(file.string()), std::nullopt);
}

TEST_F(BridgesTest, SupportPageOpensAfterTheWebViewsFirstFrame) {
    plat::NativeBridge::install(std::string(WebViewAndroid::javaClass), &plugin);
    WebView& button = make("Support").add<WebView>(
        [](WebView& w) { w.url = std::string("https://example.org") + WebView::supportPath; });
    button.onLoadUrl(); // no web view yet
    EXPECT_TRUE(plugin.calls.empty());
    // The instance comes up during these frames. Before them a press is dropped, not queued: the
    // call list checked below holds nothing from the first press.
    step(2);
    ASSERT_NE(WebViewAndroid::instance, nullptr);
    EXPECT_EQ(WebViewAndroid::instance->gameObject().name(), "WebView");
    button.onLoadUrl();
    // The order matters to the check: the address is loaded before the view is opened.
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{"loadURL", {"https://example.org/Vendrel/support/index.html?t=a"}},
                                               {"openWebView", {}}}));

    // The desktop's web view is the browser, behind the address opener's checks.
    plat::DesktopWebView desktop;
    plat::NativeBridge::install(std::string(WebViewAndroid::javaClass), &desktop);
    button.onLoadUrl();
    button.url = "file:///etc/passwd";
    button.onLoadUrl();
    // One entry is expected from three presses with a web view present: the recording plug-in
    // passed nothing on to the opener, the desktop opened the support page, and the file address
    // was refused.
    EXPECT_EQ(opener.opened, Args{"https://example.org/Vendrel/support/index.html?t=a"});
}

TEST_F(BridgesTest, AppSettingsAskForThisAppsDetailsPage) {
    plat::NativeBridge::install(std::string(AppSettingsLauncher::activityClass), &plugin);
    make("Settings").add<AppSettingsLauncher>().openSettings();
    // The arguments reach the plug-in as one flat list of strings, so the number is compared as
    // decimal text and the order counts.
    const Args expected{"android.settings.APPLICATION_DETAILS_SETTINGS", "package:vendrel",
                        "android.intent.category.DEFAULT", "268435456"};
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{"startActivity", expected}}));

    plat::DesktopSettingsScreens desktop;
    plat::NativeBridge::install(std::string(AppSettingsLauncher::activityClass), &desktop);
    // The static call goes to the bridge without a component, whereas the first stage went through
    // openSettings() on one. The single log line checked next comes from the desktop plug-in, as
    // the recording stage logs nothing.
    AppSettingsLauncher::OpenAppSettings();
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].second.find("APPLICATION_DETAILS_SETTINGS"), std::string::npos);
}

} // namespace
} // namespace vendrel
