// IShare: what a share-sheet implementation offers: open the sheet with a post, and hear how it ended.
#pragma once
#include <string>

namespace vendrel {

class IShare {
public:
    virtual ~IShare() = default;
    virtual void OpenShareView(const std::string& shareSubject, const std::string& shareMessage,
                               const std::string& shareLink, const std::string& shareImage) = 0;
    virtual void OnShareCompleteCallback() = 0;
    virtual void OnShareCancelCallback() = 0;
    virtual void OnShareErrorCallback(const std::string& errorMessage) = 0;
};

} // namespace vendrel
