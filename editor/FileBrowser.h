// FileBrowser: the photo browser: the photos folder as a grid of thumbnails, newest first; picks the photo of the
// card side being edited, takes new ones from the camera or the gallery, deletes photo files, and writes the
// side's photo settings when it closes.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "editor/FileBrowserImagePreview.h"
#include "media/PhotoDecoder.h"
#include "platform/gui/ScrollRect.h"
#include "platform/input/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Template.h"
#include "ui/panels/PanelFade.h"

namespace vendrel {

class FileBrowser : public plat::Component {
public:
    enum class Mode { View = 0, Delete = 1 };
    struct FileEntry {
        std::string name; // the bare file name a card's photo settings keep
        std::filesystem::path path;
    };

    static inline FileBrowser* instance = nullptr;
    static constexpr int thumbnailWidth = 150, previewWidth = 512;
    static constexpr float tickSeconds = 0.5f;

    // Scene values.
    plat::Ref<PanelFade> panelFileBrowser;
    plat::Ref<FileBrowserImagePreview> imagePreview;
    plat::Template cloner;             // one thumbnail: "Image file" and "Button delete" (with its two images)
    plat::Ref<plat::GameObject> content; // the grid the thumbnails go into
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<plat::GameObject> deleteConfirmButton; // its child "Text count" is its label
    plat::Ref<PanelFade> permissionsDeniedPanel;
    plat::Ref<plat::GameObject> imageSelectionHighlight;
    int columns = 4;
    plat::Vec2 cellSize{240, 240}; // a thumbnail's step in the grid, spacing included
    float bottomPadding = 0;       // room below the last row, so it can scroll clear of the confirm button

    std::vector<plat::Ref<plat::GameObject>> list;
    std::vector<plat::Ref<plat::GameObject>> deleteImageButtons;
    std::vector<FileEntry> fileInfo; // the listed photos, newest first
    std::filesystem::path photosPath;
    std::vector<std::string> selectedImagesForDeletion;
    float time = 0;
    int visibleCount = 0;
    Mode mode = Mode::View;

    bool isOpen() const { return isOpen_; }
    void open();
    void close();
    void openCamera();
    void openGallery();
    void toggleMode();
    void deleteSelectedFiles();
    void removeImage();
    // Shows the thumbnail's photo in the preview once it is decoded (a frame or a few later).
    void useFile(plat::GameObject& thumbnail);
    bool isDecodingPreview() const { return previewJob_ != nullptr; }
    void selectForDeletion(plat::GameObject& thumbnail);
    void renewList(); // rebuilds the thumbnails while the browser is open
    void onSaveImageEvent(bool saved);
    void onPermissionsDenied();

    // The photos of a folder as the browser lists them: newest first, only names with ".jpg" or ".png" (as
    // written), none with a comma (it would split a card's photo settings), the promotion banners left out.
    static std::vector<FileEntry> getDirectoryList(const std::filesystem::path& folder);
    static bool isListed(const std::string& name);
    // Starts the load of a thumbnail that shows in the scroll view.
    void updateViewable(plat::GameObject& thumbnail);

    static void methods(plat::MethodTable<FileBrowser>& t) { t.add("renewList", &FileBrowser::renewList); }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void buildList();
    void destroyThumbnails();
    void updateVisibility();
    void updateHighlight();
    void updateConfirmButton();
    void showDeleteToggles();
    const FileEntry* entryOf(const plat::GameObject& thumbnail) const;
    bool isVisible(const plat::GameObject& thumbnail) const;

    plat::Routine showInPreview(std::shared_ptr<PhotoDecoder::Job> job, std::string name);

    bool isOpen_ = false;
    std::shared_ptr<PhotoDecoder::Job> previewJob_;
    plat::Vec2 lastContentPosition_;
};

} // namespace vendrel
