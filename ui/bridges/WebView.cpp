// ui/bridges/WebView.cpp — the support page's button side: opens the page in the web view.
#include "ui/bridges/WebView.h"

#include "ui/bridges/WebViewAndroid.h"

namespace vendrel {

void WebView::start() {
    WebViewAndroid::createInstance();
}

void WebView::onLoadUrl() {
    WebViewAndroid::loadURL(url + "?t=a");
}

} // namespace vendrel
