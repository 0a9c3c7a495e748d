// UIRecordingList: rows are rebuilt whole from the folder listing at every refresh.
#include "editor/UIRecordingList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "editor/UIAttachUnattachIcon.h"
#include "editor/UIPlayStopIcon.h"
#include "editor/VoiceRecorder.h"
#include "editor/VoiceRecordingManager.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/media/WavFile.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/DataFolder.h"
#include "platform/text/Dates.h"

namespace vendrel {
namespace fs = std::filesystem;
namespace {

// Lists the recordings as rows and handles their play, delete and assign buttons. refreshList
// reads the folder, fills recordingList and builds one row per entry, naming each row by its
// index; the button handlers turn that name back into an index to find the file. Rows,
// recordingList and previousIndex therefore belong together and are renewed together. Playback
// runs in the shared VoiceRecorder, and update polls it to notice when a take has ended. Deleting
// takes two steps through a confirmation panel and blocks the row buttons until the list is
// rebuilt.
void setLabel(plat::GameObject& row, const char* path, std::string text) {
    if (plat::GameObject* object = row.find(path))
        if (plat::Label* label = object->get<plat::Label>())
            label->setText(std::move(text));
}

// The digits of a recording's name: every "audio_" and ".wav" taken out.
std::string shownName(std::string name) {
    // After an erase the following text has slid to the same position, so the search goes on from
    // there: "audio_123.wav" becomes "123".
    for (const std::string_view part : {std::string_view(VoiceRecorder::SaveFilePrefix), std::string_view(".wav")})
        for (std::size_t at = name.find(part); at != std::string::npos; at = name.find(part, at))
            name.erase(at, part.size());
    return name;
}

} // namespace

void UIRecordingList::onEnable() {
    refreshList();
}

std::vector<plat::DataFolder::Entry> UIRecordingList::listRecordings() {
    audioStoragePath = VoiceRecorder::audioStoragePath().string();
    std::vector<plat::DataFolder::Entry> entries = plat::DataFolder::list(audioStoragePath);
    std::erase_if(entries, [](const plat::DataFolder::Entry& entry) {
        return !VoiceRecorder::isRecordingFileName(entry.path.filename().string());
    });
    // Newest first; recordings with equal creation times keep the order of the folder listing.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.created > b.created; });
    return entries;
}

// Reads the folder anew and leaves recordingList and the rows as they are, so its positions need
// not match the row indices.
std::vector<std::string> UIRecordingList::getRecordingsList() {
    const std::vector<plat::DataFolder::Entry> entries = listRecordings();
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    for (const plat::DataFolder::Entry& entry : entries)
        paths.push_back(entry.path.string());
    return paths;
}

std::string UIRecordingList::getLengthOfFile(const std::string& path) {
    // The header says the rate and channels of the take; the file's size says how much of it was written.
    plat::StoreError error = plat::StoreError::None;
    std::optional<plat::DataFolder::Reader> reader = plat::DataFolder::openToRead(path, plat::WavFile::LARGEST_FILE, &error);
    if (!reader) {
        // A file that is gone gets the zero length without a warning; other failures are logged.
        if (error != plat::StoreError::NotFound)
            plat::Log::warning("Duration error for " + path + ": " + std::string(plat::describe(error)));
        return "0:00.000";
    }
    // Only the start of the file is read, enough to look for the format; the duration comes from
    // that format and the whole file's size.
    std::string head(4096, '\0');
    const std::ptrdiff_t got = reader->read(head.data(), head.size());
    // A failed read may report a negative count, which becomes an empty header, and the text then
    // holds only the bytes really read.
    head.resize(std::size_t(std::max<std::ptrdiff_t>(got, 0)));
    const std::optional<plat::WavFile::Format> format = plat::WavFile::readFormat(head);
    if (!format)
        return "0:00.000";
    const double seconds = format->seconds(reader->size());
    const long long ms = std::llround(seconds * 1000); // halves away from zero
    char text[32];
    // For example 75.25 s is 75250 ms: 1 minute, 75 % 60 = 15 seconds and 250 ms, shown as
    // "1:15.250".
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000);
    return text;
}

void UIRecordingList::fillRow(plat::GameObject& row, const plat::DataFolder::Entry& entry,
                              const std::string& attached) {
    const std::string path = entry.path.string();
    const std::string name = VoiceRecorder::getFileNameFromFullPath(path);
    setLabel(row, "Text name", shownName(name));
    setLabel(row, "Text created",
             plat::Dates::format(plat::DateForm::LastAction, plat::Clock::current().toLocalCivil(entry.created)));
    setLabel(row, "Text length", getLengthOfFile(path));
    if (auto* icon = row.get<UIAttachUnattachIcon>()) {
        // Both sides are bare file names, the form OnAssignPress hands to the manager; a full path
        // would not match.
        if (name == attached)
            icon->setAttached();
        else
            icon->setUnattached();
    }
}

void UIRecordingList::refreshList() {
    // The old index would point at a different row once the list is rebuilt.
    previousIndex = -1;
    // A reference may already be empty if its row was destroyed elsewhere, hence the test.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (plat::GameObject* row = it->get())
            row->destroy();
    list.clear();
    const std::vector<plat::DataFolder::Entry> entries = listRecordings();
    recordingList.clear();
    for (const plat::DataFolder::Entry& entry : entries)
        recordingList.push_back(entry.path.string());
    const std::string attached =
        VoiceRecordingManager::instance ? VoiceRecordingManager::instance->getCurrentRecordingName() : std::string();
    // Without a template or parent, recordingList is filled but list stays empty, which is why
    // endPlayback checks against list's own size.
    if (rowTemplate.build && rowParent) {
        for (std::size_t i = 0; i < recordingList.size(); ++i) {
            plat::GameObject& row = gameObject().scene().instantiate(rowTemplate, rowParent.get());
            plat::RectTransform& rect = plat::RectTransform::of(row);
            rect.setLocalPosition({0, 0, 0});
            rect.setLocalScale({1, 1, 1});
            // This name is the link from a pressed row to its file: rowIndex parses it back into
            // the position in recordingList.
            row.setName(std::to_string(i));
            row.setActive(true);
            // Filled after activation because the attach icon's awake shows the unattached state
            // and would undo an attached one if it ran later.
            fillRow(row, entries[i], attached);
            list.emplace_back(&row);
        }
    }
    // Lifts the block that onDeletionConfirmation sets.
    isInteractive = true;
}

// Accepts a name only if all of it is a number within recordingList: with three recordings "2"
// gives 2, while "3", "2a" and an empty name give -1.
int UIRecordingList::rowIndex(const plat::GameObject& go) const {
    const std::string& name = go.name();
    int index = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (error != std::errc() || end != name.data() + name.size() || index < 0 || index >= int(recordingList.size()))
        return -1;
    return index;
}

void UIRecordingList::endPlayback(int index) {
    if (index >= 0 && index < int(list.size()) && list[std::size_t(index)])
        if (auto* icon = list[std::size_t(index)]->get<UIPlayStopIcon>())
            icon->showStopped();
}

// A press on the row that is playing stops it. Any other press first stops the row remembered in
// previousIndex, then loads the new file and shows its stop icon.
void UIRecordingList::onPlayPress(plat::GameObject& go) {
    if (!isInteractive)
        return;
    const int index = rowIndex(go);
    if (index < 0)
        return;
    VoiceRecorder* recorder = VoiceRecorder::instance;
    if (index == previousIndex && recorder && recorder->isPlaying()) {
        recorder->stopAction();
        endPlayback(index);
        didStopPlayBack = true;
        return;
    }
    if (previousIndex != -1) {
        if (recorder)
            recorder->stopAction();
        endPlayback(previousIndex);
    }
    previousIndex = index;
    if (!recorder || recorder->isPlaying())
        return;
    recorder->loadRecordingFromFile(recordingList[std::size_t(index)]);
    if (auto* icon = go.get<UIPlayStopIcon>())
        icon->showPlaying();
    // Found by its name as text, so a renamed method needs the same change here. Until
    // didStopPlayBack is false, update does not look for the end of playback.
    invoke("setStopPlayBack", 0.5);
}

// Catches a take that ran to its end without a press and puts its play icon back. The flag makes
// this happen once per playback, as previousIndex keeps its value.
void UIRecordingList::update() {
    const VoiceRecorder* recorder = VoiceRecorder::instance;
    if (!recorder || recorder->isPlaying() || previousIndex == -1 || didStopPlayBack)
        return;
    endPlayback(previousIndex);
    didStopPlayBack = true;
}

void UIRecordingList::OnDeletePress(plat::GameObject& go) {
    if (!isInteractive)
        return;
    const int index = rowIndex(go);
    if (index < 0)
        return;
    // Only remembers the row; nothing is deleted until the panel is confirmed.
    deletionIndex = index;
    if (deletionConfirmationPanel)
        deletionConfirmationPanel->setActive(true);
}

void UIRecordingList::onDeletionConfirmation() {
    // The range is checked again because the list may have been rebuilt while the panel was open.
    if (VoiceRecorder* recorder = VoiceRecorder::instance;
        recorder && deletionIndex >= 0 && deletionIndex < int(recordingList.size())) {
        // Row presses are ignored from here until the delayed refreshList, since the rows still
        // show the deleted file and their indices are out of date.
        isInteractive = false;
        // Playback stops first, so the file is not deleted while it is being played.
        recorder->stopAction();
        recorder->deleteFile(recordingList[std::size_t(deletionIndex)], false);
        invoke("refreshList", 0.1);
    }
    // Closes the panel whether or not a file was deleted.
    onDeletionDeclination();
}

void UIRecordingList::onDeletionDeclination() {
    if (deletionConfirmationPanel)
        deletionConfirmationPanel->setActive(false);
}

void UIRecordingList::OnAssignPress(plat::GameObject& go) {
    if (!isInteractive)
        return;
    const int index = rowIndex(go);
    if (index < 0)
        return;
    if (VoiceRecordingManager* manager = VoiceRecordingManager::instance)
        manager->assignExistingRecording(VoiceRecorder::getFileNameFromFullPath(recordingList[std::size_t(index)]));
    // Rebuilds all rows, because the one attached before must change its icon as well. This
    // destroys the pressed row, so go must not be used afterwards.
    refreshList();
}

} // namespace vendrel
