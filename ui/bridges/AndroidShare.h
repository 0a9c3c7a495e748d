// AndroidShare: the share sheet through the native share plug-in, which answers ShareAccess by method name.
#pragma once
#include <string_view>

#include "ui/bridges/IShare.h"

namespace vendrel {

class AndroidShare : public IShare {
public:
    static constexpr std::string_view javaClass = "com.Kelmora.shareaccess.ShareAccess";

    void OpenShareView(const std::string& shareSubject, const std::string& shareMessage, const std::string& shareLink,
                       const std::string& shareImage) override;
    void OnShareCompleteCallback() override;
    void OnShareCancelCallback() override;
    void OnShareErrorCallback(const std::string& errorMessage) override;
};

} // namespace vendrel
