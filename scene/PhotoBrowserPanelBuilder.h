// PhotoBrowserPanelBuilder: the photo browser's panel (placement preview, sliders, thumbnail grid, delete mode,
// camera and gallery) and the card editor's photo buttons that open it.
#pragma once
#include <string>

namespace plat {
class GameObject;
}

namespace vendrel {

class CardEditor;
class CardImagePreview;
class PanelFade;
class Widgets;

class PhotoBrowserPanelBuilder {
public:
    // "Panel photos", carrying the FileBrowser: "Title bar/Button done" and "Title bar/Button delete mode";
    // "Content/Preview/Frame/Image preview" (the placement preview and its gesture), "Content/Slider scale",
    // "Content/Slider rotation", "Content/Button reset", "Content/Button remove", "Content/Button camera",
    // "Content/Button gallery", the grid "Content/Scroll photos/Viewport/Content" of thumbnails named "0", "1", ...
    // and "Content/Button delete confirm". Also the camera bridge "Camera access". Hidden at start.
    static PanelFade& build(plat::GameObject& panels, const Widgets& widgets);

    // A side's photo button in the card editor ("Button photo <side>", at the left of the side's locale row `top`
    // below the top of `group`): its thumbnail "Preview/Image" shows the side's photo in its placement; a tap
    // opens the photo browser on that side.
    static CardImagePreview& editorPhotoButton(const Widgets& widgets, plat::GameObject& group,
                                               const std::string& side, float top, CardEditor& editor);
};

} // namespace vendrel
