// ui/bridges/WebViewAndroid.h — the in-app web view through the app's web-view plug-in.
#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

namespace vendrel {

class WebViewAndroid : public plat::Component {
public:
    static constexpr std::string_view javaClass = "com.Kelmora.webview.WebViewAccess";
    static inline WebViewAndroid* instance = nullptr;

    // Makes the object "WebView" with this component in the current scene, once.
    static void createInstance();
    // Shows the page in the web view; only once the instance has had its first frame and found the plug-in.
    static void loadURL(const std::string& url);
    static void openWebView();
    static void closeWebView();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    bool androidObject = false; // the plug-in's web-view object was found
};

} // namespace vendrel
