// FolderShareBuilder: the share popup of a folder, its outcome and connecting dialogs, the settings popup's share
// button and the share-code entry of the new-folder popup.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class FolderSharing;
class FolderSpecificSettings;
class Widgets;

class FolderShareBuilder {
public:
    // On the folders panel, beside the folder settings: "Popup share folder", "Popup share outcome" (its
    // "panel/container" holds "Text title" and "Text folder name") and its own "Popup connecting".
    static FolderSharing& build(plat::GameObject& panel, const Widgets& widgets, FolderSpecificSettings& settings);
};

} // namespace vendrel
