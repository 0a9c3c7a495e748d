// ui/bridges/WebView.h — the support page's button side: opens the page in the web view.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class WebView : public plat::Component {
public:
    static constexpr const char* supportPath = "/Vendrel/support/index.html";

    std::string url; // scene value: the support page, on the service's host

    // Opens url with the query "?t=a", which tells the page it is shown in the app.
    void onLoadUrl();

    static void methods(plat::MethodTable<WebView>& t) { t.add("onLoadUrl", &WebView::onLoadUrl); }

protected:
    void start() override;
};

} // namespace vendrel
