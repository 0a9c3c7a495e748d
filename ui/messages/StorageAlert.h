// ui/messages/StorageAlert.h — tells the user in the message box when the library is not kept safe on disk: a save that
// failed, a data folder that cannot be written, a second instance, and a stored library that could not be read.
#pragma once
#include <string>

#include "model/SaveData.h"
#include "platform/scene/Component.h"

namespace vendrel {

class StorageAlert : public plat::Component {
public:
    // The start-up message for what SaveData found, or empty when all is well.
    static std::string startupMessage(const SaveData& data);
    // The message for a save that did not write, by its reason.
    static std::string saveFailedMessage(SaveData::SaveFailure failure);

protected:
    void start() override; // SaveData has read the library by now, and the message box exists
    void onSaveFailed();

private:
    static void show(const std::string& message);
    // The failure last shown, so a run of saves that fail alike shows it once; a save that wrote in between makes
    // the next failure news again.
    SaveData::SaveFailure shown_ = SaveData::SaveFailure::None;
    int writtenWhenShown_ = 0;
};

} // namespace vendrel
