// UIRecordingList: the recordings inspector's rows: every recording of the recordings folder, newest first, each
// to play or stop, delete after a question, and attach to (or detach from) the side the recorder is open for.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/store/DataFolder.h"

namespace vendrel {

class UIRecordingList : public plat::Component {
public:
    // Scene values: the row factory and the object the rows go under, and the delete question.
    plat::Template rowTemplate;
    plat::Ref<plat::GameObject> rowParent;
    plat::Ref<plat::GameObject> deletionConfirmationPanel;

    std::string audioStoragePath;
    std::vector<plat::Ref<plat::GameObject>> list; // the rows, in display order
    std::vector<std::string> recordingList;        // their files' full paths
    bool isInteractive = true;
    int previousIndex = -1; // the row started for playback last
    bool didStopPlayBack = true;
    int deletionIndex = 0;

    void refreshList();
    std::vector<std::string> getRecordingsList();
    // The length of a take from its file size alone: "m:ss.fff" at 32000 bytes a second.
    static std::string getLengthOfFile(const std::string& path);

    // Row buttons, given the row's root.
    void onPlayPress(plat::GameObject& go);
    void OnDeletePress(plat::GameObject& go);
    void OnAssignPress(plat::GameObject& go);
    void onDeletionConfirmation();
    void onDeletionDeclination();
    void setStopPlayBack() { didStopPlayBack = false; }

    static void methods(plat::MethodTable<UIRecordingList>& t) {
        t.add("refreshList", &UIRecordingList::refreshList);
        t.add("setStopPlayBack", &UIRecordingList::setStopPlayBack);
        t.add("onDeletionConfirmation", &UIRecordingList::onDeletionConfirmation);
        t.add("onDeletionDeclination", &UIRecordingList::onDeletionDeclination);
    }

protected:
    void onEnable() override;
    void update() override;

private:
    // The row's index from its name; -1 for a name that is none or out of range.
    int rowIndex(const plat::GameObject& go) const;
    void endPlayback(int index);
    std::vector<plat::DataFolder::Entry> listRecordings();
    void fillRow(plat::GameObject& row, const plat::DataFolder::Entry& entry, const std::string& attached);
};

} // namespace vendrel
