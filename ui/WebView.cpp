// ui/WebView.cpp — the support page's button side: opens the page in the web view.
#include "ui/WebView.h"

#include "ui/WebViewAndroid.h"

namespace vendrel {

void WebView::start() {
    WebViewAndroid::createInstance();
}

void WebView::onLoadUrl() {
    WebViewAndroid::loadURL(url + "?t=a");
}

} // namespace vendrel
