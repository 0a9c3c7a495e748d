// FileBrowser: listing the photos folder, the thumbnails and their lazy loads, the delete mode, and writing the
// chosen photo and placement into the card when the browser closes.
#include "editor/FileBrowser.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "editor/CameraAccess.h"
#include "editor/CardEditor.h"
#include "editor/DeleteButtonState.h"
#include "media/FileBrowserImageLoader.h"
#include "model/SaveData.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/media/PixelTexture.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/store/DataFolder.h"
#include "study/CardGesture.h"
#include "ui/localisation/LocalisationData.h"

namespace vendrel {
namespace fs = std::filesystem;
namespace {

// Creation time where the file system keeps one, else the last change; nanoseconds.
long long creationTime(const fs::path& file) {
    // The struct keyword is required here, because the function of the same name hides the type.
    struct statx info {};
    // A file that cannot be queried gets time 0, which puts it at the end of a newest-first list
    // instead of dropping it.
    if (statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0)
        return 0;
    // Asking for the birth time does not guarantee it: stx_mask reports which fields the file
    // system really filled in, so it decides between the two stamps.
    const statx_timestamp& t = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    // Seconds and nanoseconds join into one number so photos taken within the same second still
    // sort: 2 s and 5 ns give 2,000,000,005.
    return (long long)t.tv_sec * 1'000'000'000 + t.tv_nsec;
}

// Null stands both for a thumbnail without the "Image file" child and for a child without a
// loader, so callers need a single test.
FileBrowserImageLoader* loaderOf(const plat::GameObject& thumbnail) {
    const plat::GameObject* file = thumbnail.find("Image file");
    return file ? file->get<FileBrowserImageLoader>() : nullptr;
}

DeleteButtonState* toggleOf(const plat::Ref<plat::GameObject>& button) {
    return button ? button->get<DeleteButtonState>() : nullptr;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

void FileBrowser::awake() {
    instance = this;
    photosPath = plat::DataFolder::path() / "photos";
}

void FileBrowser::start() {
    std::error_code ec;
    // A folder that already exists is no error. After a real failure the browser still works,
    // since listing a missing folder gives an empty list.
    fs::create_directories(photosPath, ec);
    if (ec)
        plat::Log::warning("cannot make the photos folder: " + ec.message());
    if (CameraAccess::instance) {
        CameraAccess::instance->ON_PERMISSONS_DENIED.subscribe(this, [this] { onPermissionsDenied(); });
        CameraAccess::instance->ON_SAVE_IMAGE.subscribe(this, [this](bool saved) { onSaveImageEvent(saved); });
    }
    if (LocalisationData::instance)
        LocalisationData::instance->ON_CHANGE.subscribe(this, [this] {
            // The label is composed from a translated text and the count, so a language change
            // must compose it again. A hidden button can wait, because updateConfirmButton sets
            // the text before it shows the button.
            if (deleteConfirmButton && deleteConfirmButton->activeSelf())
                updateConfirmButton();
        });
    if (deleteConfirmButton)
        deleteConfirmButton->setActive(false);
}

void FileBrowser::onDestroy() {
    // Only the registered browser clears the pointer, so destroying an older one leaves a newer
    // registration in place.
    if (instance == this)
        instance = nullptr;
}

bool FileBrowser::isListed(const std::string& name) {
    if (name == "digital_promotion_twitter_banner_en.png" || name == "digital_promotion_twitter_banner_jp.png" ||
        name == ".DS_Store")
        return false;
    if (name.find(',') != std::string::npos)
        return false;
    // The match is case-sensitive: "a.jpg" is listed, "a.JPG" is not.
    return name.find(".jpg") != std::string::npos || name.find(".png") != std::string::npos;
}

std::vector<FileBrowser::FileEntry> FileBrowser::getDirectoryList(const fs::path& folder) {
    // The time is kept beside each entry so that the file system is asked once per file and not in
    // every comparison of the sort.
    struct Timed {
        FileEntry entry;
        long long time;
    };
    std::vector<Timed> found;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened yields an empty loop instead
    // of an exception.
    for (const fs::directory_entry& item : fs::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (!item.is_regular_file(typeError))
            continue;
        std::string name = item.path().filename().string();
        if (isListed(name))
            found.push_back({{std::move(name), item.path()}, creationTime(item.path())});
    }
    // Photos with equal times, such as several whose time could not be read, keep the order in
    // which the folder returned them.
    std::stable_sort(found.begin(), found.end(), [](const Timed& a, const Timed& b) { return a.time > b.time; });
    std::vector<FileEntry> entries;
    entries.reserve(found.size());
    for (Timed& timed : found)
        entries.push_back(std::move(timed.entry));
    return entries;
}

void FileBrowser::open() {
    if (CardGesture::instance)
        CardGesture::instance->setCanSwipe(false);
    plat::Input::setMultiTouchEnabled(true);
    if (imagePreview)
        imagePreview->beginImagePreview();
    if (panelFileBrowser)
        panelFileBrowser->open();
    isOpen_ = true;
    // This comes after the preview has begun, because the rebuild places the highlight by the
    // preview's spriteName.
    buildList();
}

void FileBrowser::renewList() {
    // The call delayed by onSaveImageEvent can arrive after the browser was closed; without this
    // test it would fill a closed panel with thumbnails.
    if (isOpen_)
        buildList();
}

// Rebuilds the grid from the folder. fileInfo and list are filled in the same order, so list[i]
// shows fileInfo[i], and entryOf depends on that. Both are renewed together: the old thumbnails go
// before the early return, so no thumbnail is left pointing at an entry of the new listing.
void FileBrowser::buildList() {
    fileInfo = getDirectoryList(photosPath);
    destroyThumbnails();
    deleteImageButtons.clear();
    if (!content || !cloner.build)
        return;
    // A rebuild in delete mode keeps the selection of the photos still listed.
    std::erase_if(selectedImagesForDeletion, [this](const std::string& name) {
        return std::none_of(fileInfo.begin(), fileInfo.end(), [&](const FileEntry& e) { return e.name == name; });
    });
    plat::Scene& scene = gameObject().scene();
    list.reserve(fileInfo.size());
    for (std::size_t i = 0; i < fileInfo.size(); ++i) {
        plat::GameObject& thumbnail = scene.instantiate(cloner, content.get());
        thumbnail.setName(std::to_string(i));
        plat::RectTransform& rect = plat::RectTransform::of(thumbnail);
        rect.setLocalScale({1, 1, 1});
        // Row and column follow from the index, and y is negative because rows run downwards. With
        // 4 columns and a 240 step, photo 6 is in column 2 of row 1, at (480, -240).
        rect.setAnchoredPosition({float(int(i) % columns) * cellSize.x, -float(int(i) / columns) * cellSize.y});
        if (plat::GameObject* file = thumbnail.find("Image file")) {
            auto& loader = file->add<FileBrowserImageLoader>();
            loader.targetWidth = thumbnailWidth;
            loader.ignoreIsLoaded = false;
            loader.ignoreIsProcessing = false;
            // Only the name is set here. The load itself starts in updateViewable once the
            // thumbnail is in view, so a large folder is not decoded all at once.
            loader.imageURL = fileInfo[i].name;
        }
        plat::GameObject* button = thumbnail.find("Button delete");
        if (button) {
            auto& toggle = button->add<DeleteButtonState>();
            button->setActive(mode == Mode::Delete);
            if (mode == Mode::Delete && contains(selectedImagesForDeletion, fileInfo[i].name))
                toggle.setState(DeleteButtonState::State::Selected);
        }
        list.emplace_back(&thumbnail);
        deleteImageButtons.emplace_back(button);
    }
    // Division rounded up, so a part-filled last row gets its full height: with 4 columns, 8
    // photos make 2 rows, 9 make 3 and none make 0.
    const int rows = (int(fileInfo.size()) + columns - 1) / columns;
    plat::RectTransform::of(*content).setSizeDelta({plat::RectTransform::of(*content).sizeDelta().x,
                                                     float(rows) * cellSize.y + bottomPadding});
    updateConfirmButton();
    updateHighlight(); // the photo in the preview keeps its frame through every rebuild
    updateVisibility();
}

void FileBrowser::destroyThumbnails() {
    // The highlight may be a child of one of the thumbnails, so it moves back to the grid first;
    // otherwise it would be destroyed along with its parent.
    if (imageSelectionHighlight && content) {
        imageSelectionHighlight->setParent(content.get());
        imageSelectionHighlight->setActive(false);
    }
    for (const plat::Ref<plat::GameObject>& thumbnail : list) {
        if (!thumbnail)
            continue;
        if (FileBrowserImageLoader* loader = loaderOf(*thumbnail))
            loader->cleanup();
        thumbnail->destroy();
    }
    list.clear();
}

void FileBrowser::update() {
    if (!isOpen_)
        return;
    time += plat::Time::deltaTime;
    const plat::Vec2 at = content ? plat::RectTransform::of(*content).anchoredPosition() : plat::Vec2{};
    // Thumbnails scrolled into view load at once rather than at the next tick.
    if (time >= tickSeconds || at != lastContentPosition_)
        updateVisibility();
}

void FileBrowser::updateVisibility() {
    // Each pass restarts the count and the tick, so the next periodic pass comes half a second
    // after the latest one, whatever triggered it. The position is stored before the early return;
    // otherwise an empty grid that had moved would cause a pass in every frame.
    visibleCount = 0;
    time = 0;
    if (content)
        lastContentPosition_ = plat::RectTransform::of(*content).anchoredPosition();
    if (list.empty() || !scrollRect)
        return;
    for (const plat::Ref<plat::GameObject>& thumbnail : list)
        if (thumbnail)
            updateViewable(*thumbnail);
}

// Compares heights in the scroll view's own space, where its rect is defined, by converting the
// thumbnail's world corners into it. Only the vertical extent counts, as the grid scrolls up and
// down. The caller must have checked scrollRect.
bool FileBrowser::isVisible(const plat::GameObject& thumbnail) const {
    const plat::RectTransform& view = plat::RectTransform::of(scrollRect->gameObject());
    const plat::Rect bounds = view.rect();
    float low = 0, high = 0;
    bool first = true;
    for (const plat::Vec3& corner : plat::RectTransform::of(thumbnail).getWorldCorners()) {
        const std::optional<plat::Vec3> local = view.inverseTransformPoint(corner);
        if (!local)
            return false;
        low = first ? local->y : std::min(low, local->y);
        high = first ? local->y : std::max(high, local->y);
        first = false;
    }
    constexpr float widening = 0.1f;
    // Two spans overlap when each ends beyond the other's start. For a view from -400 to 400, a
    // thumbnail from -520 to -400.05 still counts, thanks to the widening.
    return high >= bounds.y - widening && low <= bounds.y + bounds.height + widening;
}

void FileBrowser::updateViewable(plat::GameObject& thumbnail) {
    if (!thumbnail.activeInHierarchy() || !scrollRect || !isVisible(thumbnail))
        return;
    ++visibleCount;
    FileBrowserImageLoader* loader = loaderOf(thumbnail);
    // Decodes run on worker threads, so every thumbnail in view is asked for at once.
    if (loader && !loader->isLoaded && !loader->isLoading())
        loader->startRoutine(loader->loadInBackground());
}

const FileBrowser::FileEntry* FileBrowser::entryOf(const plat::GameObject& thumbnail) const {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &thumbnail && i < fileInfo.size())
            return &fileInfo[i];
    return nullptr;
}

// Does nothing in delete mode, where taps are for selecting. Each call replaces previewJob_, and
// that replacement is what makes the routine of an earlier tap give up.
void FileBrowser::useFile(plat::GameObject& thumbnail) {
    if (mode == Mode::Delete || !imagePreview)
        return;
    const FileBrowserImageLoader* loader = loaderOf(thumbnail);
    const std::optional<fs::path> file = loader ? FileBrowserImageLoader::resolvePhoto(loader->imageURL) : std::nullopt;
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec))
        return;
    // The full photo is decoded off the main thread; the last photo tapped is the one that shows.
    previewJob_ = PhotoDecoder::decode(*file, previewWidth);
    startRoutine(showInPreview(previewJob_, loader->imageURL));
}

// Both parameters are taken by value because the routine outlives the call that starts it;
// references could dangle after the first suspension.
plat::Routine FileBrowser::showInPreview(std::shared_ptr<PhotoDecoder::Job> job, std::string name) {
    while (!job->ready)
        co_await plat::nextFrame();
    // A later tap or a close has taken over. previewJob_ is left alone here, since it may already
    // hold the newer job.
    if (job != previewJob_ || !imagePreview || !isOpen_)
        co_return;
    // Cleared before the pixels are checked, so isDecodingPreview turns false after a failed
    // decode too.
    previewJob_.reset();
    if (!job->pixels)
        co_return; // the file went or does not decode: the preview stays as it was
    imagePreview->setSprite(plat::PixelTexture::wholeSprite(plat::PixelTexture::make(*job->pixels)), name);
    updateHighlight();
}

void FileBrowser::updateHighlight() {
    if (!imageSelectionHighlight)
        return;
    if (content)
        imageSelectionHighlight->setParent(content.get());
    // Hidden until a match is found, so a preview whose photo is not in the list leaves no frame
    // on another thumbnail.
    imageSelectionHighlight->setActive(false);
    if (!imagePreview)
        return;
    for (const plat::Ref<plat::GameObject>& thumbnail : list) {
        const FileBrowserImageLoader* loader = thumbnail ? loaderOf(*thumbnail) : nullptr;
        if (loader && loader->imageURL == imagePreview->spriteName) {
            imageSelectionHighlight->setParent(thumbnail.get());
            plat::RectTransform::of(*imageSelectionHighlight).setLocalPosition({0, 0, 0});
            imageSelectionHighlight->setActive(true);
            return;
        }
    }
}

void FileBrowser::removeImage() {
    if (CardGesture::instance)
        CardGesture::instance->setCardPhotoFromSettings("", 0, 0, 0, 0);
    if (imagePreview)
        imagePreview->removeImage();
    updateHighlight();
}

void FileBrowser::showDeleteToggles() {
    for (const plat::Ref<plat::GameObject>& button : deleteImageButtons) {
        if (!button)
            continue;
        button->setActive(mode == Mode::Delete);
        if (mode == Mode::View)
            if (DeleteButtonState* toggle = toggleOf(button))
                toggle->setState(DeleteButtonState::State::None);
    }
}

// On the way back to viewing, the ticks (in showDeleteToggles) and the selected names are cleared
// together, so that neither outlives the other.
void FileBrowser::toggleMode() {
    mode = mode == Mode::View ? Mode::Delete : Mode::View;
    showDeleteToggles();
    if (mode == Mode::View) {
        selectedImagesForDeletion.clear();
        updateConfirmButton();
    }
}

// The selection holds names and not indices, so it stays right when a rebuild shifts the photos.
void FileBrowser::selectForDeletion(plat::GameObject& thumbnail) {
    const FileEntry* entry = entryOf(thumbnail);
    if (!entry)
        return;
    plat::GameObject* button = thumbnail.find("Button delete");
    DeleteButtonState* toggle = button ? button->get<DeleteButtonState>() : nullptr;
    const auto at = std::find(selectedImagesForDeletion.begin(), selectedImagesForDeletion.end(), entry->name);
    if (at == selectedImagesForDeletion.end()) {
        selectedImagesForDeletion.push_back(entry->name);
        if (toggle)
            toggle->setState(DeleteButtonState::State::Selected);
    } else {
        selectedImagesForDeletion.erase(at);
        if (toggle)
            toggle->setState(DeleteButtonState::State::None);
    }
    updateConfirmButton();
}

void FileBrowser::updateConfirmButton() {
    if (!deleteConfirmButton)
        return;
    const std::size_t count = selectedImagesForDeletion.size();
    if (plat::GameObject* text = deleteConfirmButton->find("Text count"))
        if (auto* label = text->get<plat::Label>()) {
            std::string message = LocalisationData::get("imagesSelectedForDeletion");
            // The placeholder is 8 characters long: with 3 selected, "<number> photos" would
            // become "3 photos". A translation without it is shown unchanged.
            if (const std::size_t at = message.find("<number>"); at != std::string::npos)
                message.replace(at, 8, std::to_string(count));
            label->setText(message);
        }
    deleteConfirmButton->setActive(count > 0);
}

void FileBrowser::deleteSelectedFiles() {
    for (const std::string& name : selectedImagesForDeletion)
        for (const FileEntry& entry : fileInfo) {
            if (entry.name != name)
                continue;
            // The photo in the preview is taken off the card before its file goes, so the side
            // being edited does not keep the name of a deleted photo.
            if (imagePreview && imagePreview->spriteName == name)
                removeImage();
            std::error_code ec;
            // remove also returns false for a file that was already gone, without setting an
            // error; only real failures are logged.
            if (!fs::remove(entry.path, ec) && ec)
                plat::Log::warning("cannot delete the photo " + name + ": " + ec.message());
        }
    // Mode and selection are reset before the rebuild, which reads both to set up the new toggles
    // and the confirm button.
    mode = Mode::View;
    selectedImagesForDeletion.clear();
    buildList();
}

void FileBrowser::openCamera() {
    if (CameraAccess::instance)
        CameraAccess::instance->openCamera();
}

void FileBrowser::openGallery() {
    if (CameraAccess::instance)
        CameraAccess::instance->openGallery();
}

void FileBrowser::onSaveImageEvent(bool) {
    // The name must match the entry in methods(). The list is renewed whatever the result of the
    // save.
    invoke("renewList", 0.5);
}

void FileBrowser::onPermissionsDenied() {
    if (permissionsDeniedPanel)
        permissionsDeniedPanel->open();
}

void FileBrowser::close() {
    if (panelFileBrowser)
        panelFileBrowser->close();
    plat::Input::setMultiTouchEnabled(false);
    isOpen_ = false;
    // A routine still waiting for its decode no longer finds its job here and ends without
    // touching the preview.
    previewJob_.reset();
    selectedImagesForDeletion.clear();
    mode = Mode::View;
    showDeleteToggles();
    updateConfirmButton();
    CardGesture* viewer = CardGesture::instance;
    if (viewer) {
        viewer->setCanSwipe(true);
        if (imagePreview)
            viewer->setCardPhotoFromSettings(imagePreview->spriteName, imagePreview->percentageX,
                                             imagePreview->percentageY, imagePreview->imageScale,
                                             imagePreview->imageRotation);
    }
    // The order matters from here: the photo settings are already on the card, so the save
    // includes them, and the views are refreshed afterwards to show them.
    if (SaveData::instance)
        SaveData::instance->saveWorkingFolder();
    if (viewer)
        viewer->refreshCurrent();
    // The editor's thumbnails are renewed only while its panel is at least partly visible.
    if (CardEditor::instance)
        if (auto* editorPanel = CardEditor::instance->gameObject().get<PanelFade>();
            editorPanel && editorPanel->alpha() > 0)
            CardEditor::instance->refreshCardImagePreviews();
    destroyThumbnails();
    if (viewer)
        viewer->resetWordListGuid();
}

} // namespace vendrel
