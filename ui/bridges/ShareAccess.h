// ShareAccess: the scene object that the share plug-in answers by method name; forwards to the share
// implementation, made on first use.
#pragma once
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "ui/bridges/IShare.h"

namespace vendrel {

class ShareAccess : public plat::Component {
public:
    static constexpr const char* OBJECT_NAME = "ShareAccess"; // where the plug-in delivers its answers

    void openShareView(const std::string& subject, const std::string& message, const std::string& link,
                       const std::string& image);
    void OnShareCompleteCallback();
    void OnShareCancelCallback();
    void OnShareErrorCallback(const std::string& errorMessage);

    static void methods(plat::MethodTable<ShareAccess>& t) {
        t.add("OnShareCompleteCallback", &ShareAccess::OnShareCompleteCallback);
        t.add("OnShareCancelCallback", &ShareAccess::OnShareCancelCallback);
        t.add("OnShareErrorCallback", &ShareAccess::OnShareErrorCallback);
    }

private:
    IShare& share();
    std::unique_ptr<IShare> _share;
};

} // namespace vendrel
