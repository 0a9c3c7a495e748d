// VoiceRecordingManager: card sides, the recorder panel and the floating messages of every outcome.
#include "editor/VoiceRecordingManager.h"

#include "editor/MicrophonePermission.h"
#include "editor/VoiceRecorder.h"
#include "editor/WaveformDisplay.h"
#include "media/VoiceRecordingFiles.h"
#include "model/Card.h"
#include "model/Folder.h"
#include "model/SaveData.h"
#include "platform/gui/Color.h"
#include "platform/device/SoundSettings.h"
#include "platform/gui/RectTransform.h"
#include "platform/scene/Scene.h"
#include "study/CardGesture.h"
#include "ui/localisation/LocalisationData.h"
#include "ui/localisation/RtlText.h"
#include "ui/messages/Popup.h"
#include "ui/messages/UIMessagePool.h"

namespace vendrel {

// Connects the recorder to the card on screen: buttons choose a side and drive the recorder, and
// the recorder's events come back here to update that side and show a message. Opening goes from
// an add button through the permission check to createRecorderInstance, which builds the panel and
// binds its buttons. A side stores just a file name, so playing means loading that file first and
// starting playback from the load event. The mode and the current card together decide which side
// is meant, and they are read anew at each use.
void VoiceRecordingManager::awake() {
    instance = this;
    RecordingPlayback::instance = this;
}

// VoiceRecorder sets its instance in awake, so it can be found here. The one found is kept in
// voiceRecorder, so onDestroy unsubscribes from the same object even if the static instance has
// changed.
void VoiceRecordingManager::start() {
    if (VoiceRecorder* rec = recorder()) {
        rec->ON_RECORDING_SAVE_COMPLETE.subscribe(this, &VoiceRecordingManager::onSaveFileComplete);
        rec->ON_RECORDING_SAVE_FAILED.subscribe(this, &VoiceRecordingManager::onSaveFileFail);
        rec->ON_RECORDING_LOAD_COMPLETE.subscribe(this, &VoiceRecordingManager::onFileLoadComplete);
        rec->ON_RECORDING_LOAD_FAILED.subscribe(this, &VoiceRecordingManager::onFileLoadFail);
        rec->ON_RECORDING_DELETE_COMPLETE.subscribe(this, &VoiceRecordingManager::onFileDeleteComplete);
        rec->ON_RECORDING_DELETE_FAILED.subscribe(this, &VoiceRecordingManager::onFileDeleteFail);
        voiceRecorder = rec;
    }
    if (buttonAddFront)
        buttonAddFront->onClick.subscribe(this, &VoiceRecordingManager::addRecordingFront);
    if (buttonAddBack)
        buttonAddBack->onClick.subscribe(this, &VoiceRecordingManager::addRecordingBack);
}

// The list has to mirror the one in start; a handler left behind would refer to a manager that is
// gone.
void VoiceRecordingManager::onDestroy() {
    if (VoiceRecorder* rec = voiceRecorder.get()) {
        rec->ON_RECORDING_SAVE_COMPLETE.unsubscribe(this, &VoiceRecordingManager::onSaveFileComplete);
        rec->ON_RECORDING_SAVE_FAILED.unsubscribe(this, &VoiceRecordingManager::onSaveFileFail);
        rec->ON_RECORDING_LOAD_COMPLETE.unsubscribe(this, &VoiceRecordingManager::onFileLoadComplete);
        rec->ON_RECORDING_LOAD_FAILED.unsubscribe(this, &VoiceRecordingManager::onFileLoadFail);
        rec->ON_RECORDING_DELETE_COMPLETE.unsubscribe(this, &VoiceRecordingManager::onFileDeleteComplete);
        rec->ON_RECORDING_DELETE_FAILED.unsubscribe(this, &VoiceRecordingManager::onFileDeleteFail);
    }
    if (instance == this)
        instance = nullptr;
    if (RecordingPlayback::instance == this)
        RecordingPlayback::instance = nullptr;
}

// These copies let other components, such as UiRecordingButtonColor, follow the state without
// reaching the recorder. Without a recorder they keep their last values.
void VoiceRecordingManager::update() {
    if (const VoiceRecorder* rec = recorder()) {
        isPlaying = rec->isPlaying();
        isRecording = rec->isRecording();
    }
}

VoiceRecorder* VoiceRecordingManager::recorder() const {
    return voiceRecorder ? voiceRecorder.get() : VoiceRecorder::instance;
}

// Null when there is no folder, no card list, no gesture object or no card at the index. With
// three cards, indexes 0 to 2 are accepted, and -1 or 3 gives null.
Card* VoiceRecordingManager::currentCard() {
    const SaveData* data = SaveData::instance;
    if (!data || !data->currentFolder || !data->currentFolder->cards || !CardGesture::instance)
        return nullptr;
    const CardList& cards = *data->currentFolder->cards;
    const int index = CardGesture::instance->cardIndex();
    if (index < 0 || index >= int(cards.size()))
        return nullptr;
    return cards[std::size_t(index)].get();
}

// Points into the card itself, so writing through it changes the card. Use it at once and do not
// store it: the next call may name another side or card.
std::string* VoiceRecordingManager::currentSide() const {
    Card* card = currentCard();
    if (!card)
        return nullptr;
    switch (mode) {
    case Mode::Front:
        return &card->recordingF;
    case Mode::Back:
        return &card->recordingB;
    }
    return nullptr;
}

// An empty result stands both for no card and for a side without a recording, so callers handle
// the two alike.
std::string VoiceRecordingManager::getCurrentRecordingName() const {
    const std::string* side = currentSide();
    return side ? *side : std::string();
}

// An empty name detaches the recording. The folder is saved straight after, so the change does not
// wait for some later save.
void VoiceRecordingManager::setCurrentSide(const std::string& fileName) {
    std::string* side = currentSide();
    if (!side)
        return; // no card to attach to: the file stays in the recordings folder
    *side = fileName;
    if (SaveData::instance)
        SaveData::instance->saveWorkingFolder();
}

void VoiceRecordingManager::show(const char* key, bool green) {
    if (UIMessagePool* pool = UIMessagePool::instance)
        pool->show(RtlText::runRTLSupport(LocalisationData::get(key)),
                   green ? plat::Color{0, 1, 0, 1} : plat::Color{1, 1, 1, 1}, 1.0f);
}

void VoiceRecordingManager::addRecordingFront() {
    // Set before the recorder opens, because currentSide reads it for every later save, play and
    // delete.
    mode = Mode::Front;
    onShowRecorder();
}

void VoiceRecordingManager::addRecordingBack() {
    mode = Mode::Back;
    onShowRecorder();
}

void VoiceRecordingManager::onShowRecorder() {
    if (!microphonePermission)
        microphonePermission = gameObject().get<MicrophonePermission>();
    MicrophonePermission* permission = microphonePermission.get();
    if (!permission)
        return;
    // Subscribed before the check starts, so an answer given during the call itself is not missed.
    permission->ON_PERMISSION_EVENT.subscribe(this, &VoiceRecordingManager::onPermissionState);
    permission->checkPermissions();
}

void VoiceRecordingManager::onPermissionState(bool isGranted) {
    // Each opening subscribes again, so the handler is removed at the first answer. Left in place,
    // a second opening would get two calls and build two panels.
    if (MicrophonePermission* permission = microphonePermission.get())
        permission->ON_PERMISSION_EVENT.unsubscribe(this, &VoiceRecordingManager::onPermissionState);
    if (isGranted) {
        createRecorderInstance();
        return;
    }
    Popup* popup = refusalPopup.get();
    if (!popup) {
        show("recordingGrantMicrophoneAccess");
        return;
    }
    // Yes opens the desktop's sound settings; where it has none the message says where to allow the microphone.
    popup->ask(LocalisationData::get("ui_settings"),
               RtlText::runRTLSupport(LocalisationData::get("recordingGrantMicrophoneAccess")), [] {
                   if (!plat::SoundSettings::open())
                       show("recordingAllowMicrophoneHowTo");
               });
}

void VoiceRecordingManager::createRecorderInstance() {
    if (!recorderTemplate.build)
        return;
    plat::GameObject& panel = gameObject().scene().instantiate(recorderTemplate, gameObject().scene().find("Canvas"));
    plat::RectTransform& rect = plat::RectTransform::of(panel);
    rect.setLocalPosition({0, 0, 0});
    rect.setLocalScale({1, 1, 1});
    panel.setName("Voice Recorder Instance");
    recorderInstance = &panel;
    VoiceRecorder* rec = recorder();
    // The recorder draws into this panel's display from now on; a panel without one leaves it
    // null, which the recorder checks for.
    if (rec)
        rec->waveformDisplay = panel.get<WaveformDisplay>();
    // The paths must match the object names in the template. A missing object or button is skipped
    // without a message, and its operation is then not reachable from the panel.
    const auto bind = [&](const char* path, void (VoiceRecordingManager::*operation)()) {
        if (plat::GameObject* object = panel.find(path))
            if (plat::Button* button = object->get<plat::Button>())
                button->onClick.subscribe(this, operation);
    };
    bind("Button close", &VoiceRecordingManager::onHideRecorder);
    bind("Button start recording", &VoiceRecordingManager::onStartRecording);
    bind("layout/Button stop recording", &VoiceRecordingManager::onStopRecording);
    bind("layout/Button play recording", &VoiceRecordingManager::onPlayRecording);
    bind("layout/Button delete recording", &VoiceRecordingManager::onDeleteRecording);
    bind("Button recordings inspector", &VoiceRecordingManager::onOpenRecordingsInspector);
    // Devices are looked for only here, after the permission was granted.
    if (rec)
        rec->getMicrophones();
}

void VoiceRecordingManager::onHideRecorder() {
    VoiceRecorder* rec = recorder();
    // The capture is stopped before the panel is destroyed, because stopAction saves the take and
    // also clears the waveform shown on that panel.
    if (rec && rec->isRecording())
        rec->stopAction();
    if (plat::GameObject* panel = recorderInstance.get())
        panel->destroy();
    recorderInstance.reset();
}

void VoiceRecordingManager::onStartRecording() {
    VoiceRecorder* rec = recorder();
    if (!rec)
        return;
    // The same button works as a toggle: a press during a capture ends and saves it.
    if (rec->isRecording()) {
        onStopRecording();
        return;
    }
    // The side's old recording goes only when a new take replaces it (onSaveFileComplete), so a take that
    // fails to start or captures nothing loses nothing.
    rec->startRecording();
    // startRecording returns nothing, so the refusal is read from the recorder's state.
    if (!rec->isRecording())
        show("recordingNoMicrophone"); // no device, or it would not start
}

void VoiceRecordingManager::onStopRecording() {
    VoiceRecorder* rec = recorder();
    if (rec && (rec->isRecording() || rec->isPlaying()))
        rec->stopAction();
    else
        show("recordingNotPlaying");
}

void VoiceRecordingManager::onPlayRecording() {
    VoiceRecorder* rec = recorder();
    if (rec && rec->isRecording())
        rec->stopAction(); // the take is saved and attached, so the side names it now
    // If the stopped capture had no frames or could not be written, the side still names its
    // earlier recording, and that one is played.
    const std::string name = getCurrentRecordingName();
    if (name.empty()) {
        show("recordingNoAudio");
        return;
    }
    if (rec)
        rec->loadRecordingFromFile(name);
}

void VoiceRecordingManager::onDeleteRecording() {
    VoiceRecorder* rec = recorder();
    if (rec && rec->isRecording()) {
        show("recordingStopRecordingFirst");
        return;
    }
    const std::string name = getCurrentRecordingName();
    // Answered here because deleteFile raises no event for an empty name.
    if (name.empty()) {
        show("recordingDeleteFailed");
        return;
    }
    // Not silent, so the delete events arrive and onFileDeleteComplete can clear the side.
    if (rec)
        rec->deleteFile(name, false);
}

void VoiceRecordingManager::onOpenRecordingsInspector() {
    if (!recordingsInspectorTemplate.build)
        return;
    plat::GameObject& panel =
        gameObject().scene().instantiate(recordingsInspectorTemplate, gameObject().scene().find("Canvas"));
    plat::RectTransform& rect = plat::RectTransform::of(panel);
    rect.setLocalPosition({0, 0, 0});
    rect.setLocalScale({1, 1, 1});
}

// Plays the given file whatever the current side holds. A capture still running is stopped first,
// and its take goes to the current side through the save event.
void VoiceRecordingManager::onPlayVoiceMemo(const std::string& fileName) {
    VoiceRecorder* rec = recorder();
    if (rec && rec->isRecording())
        rec->stopAction();
    if (fileName.empty()) {
        show("recordingNoAudio");
        return;
    }
    if (rec)
        rec->loadRecordingFromFile(fileName);
}

// Choosing the recording a side already has detaches it: with "a.wav" attached, "a.wav" leaves the
// side empty and "b.wav" replaces it. The earlier file is not deleted here, unlike when a new take
// is saved.
void VoiceRecordingManager::assignExistingRecording(const std::string& fileName) {
    std::string* side = currentSide();
    if (!side)
        return;
    *side = *side == fileName ? std::string() : fileName;
    if (fileName.empty())
        return;
    if (SaveData::instance)
        SaveData::instance->saveWorkingFolder();
    show("recordingSaveComplete", true);
}

void VoiceRecordingManager::onSaveFileComplete(const std::string& fileName) {
    // Copied before setCurrentSide overwrites it. The old file is dealt with only after the side
    // names the new one, so this side no longer counts as a user of it. If both names are equal,
    // removal is skipped, as it would concern the take just written.
    const std::string replaced = getCurrentRecordingName();
    setCurrentSide(fileName);
    // Another side may have been given the same take through the recordings list; it keeps it.
    if (replaced != fileName)
        VoiceRecordingFiles::removeUnlessNamed(replaced);
    show("recordingSaveComplete", true);
}

void VoiceRecordingManager::onSaveFileFail(const std::string&) {
    show("recordingSaveFailed");
}

// Both onPlayRecording and onPlayVoiceMemo end up here, since loading alone does not start
// playback.
void VoiceRecordingManager::onFileLoadComplete() {
    VoiceRecorder* rec = recorder();
    if (rec && !rec->playRecording())
        show("recordingNoSoundDevice");
}

void VoiceRecordingManager::onFileLoadFail() {
    show("recordingLoadFailed");
}

void VoiceRecordingManager::onFileDeleteComplete() {
    // The event does not say which file went, so the side is cleared only if its own file no
    // longer exists. Deleting a different recording from the list leaves it attached.
    const std::string name = getCurrentRecordingName();
    if (!name.empty() && !VoiceRecorder::fileExists(name))
        setCurrentSide("");
    show("recordingDeleted", true);
}

void VoiceRecordingManager::onFileDeleteFail() {
    show("recordingDeleteFailed");
}

} // namespace vendrel
