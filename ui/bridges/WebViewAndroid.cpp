// ui/bridges/WebViewAndroid.cpp — the in-app web view through the app's web-view plug-in.
#include "ui/bridges/WebViewAndroid.h"

#include "platform/device/NativeBridge.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace vendrel {

// Keeps one web-view component per scene object reachable through a static pointer, and sends page
// requests to the plug-in by class name. The component must be created, then started, before a
// page can load, because start() is what looks for the plug-in.
void WebViewAndroid::createInstance() {
    if (instance || !plat::Scene::current())
        return;
    instance = &plat::Scene::current()->create("WebView").add<WebViewAndroid>();
}

void WebViewAndroid::loadURL(const std::string& url) {
    if (!instance || !instance->androidObject) {
        plat::Log::warning("The web view is not ready");
        return;
    }
    // The view opens only if the plug-in accepted the address.
    if (plat::NativeBridge::call(javaClass, "loadURL", {url}))
        openWebView();
}

void WebViewAndroid::openWebView() {
    if (instance && instance->androidObject)
        plat::NativeBridge::call(javaClass, "openWebView");
}

void WebViewAndroid::closeWebView() {
    if (instance && instance->androidObject)
        plat::NativeBridge::call(javaClass, "closeWebView");
}

// The first component to wake keeps the role; a later one leaves the pointer alone.
void WebViewAndroid::awake() {
    if (!instance)
        instance = this;
}

void WebViewAndroid::start() {
    androidObject = plat::NativeBridge::find(javaClass) != nullptr;
    if (!androidObject)
        plat::Log::warning("No web-view plug-in");
}

// The check keeps a second component's end from clearing the first one's pointer.
void WebViewAndroid::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

} // namespace vendrel
