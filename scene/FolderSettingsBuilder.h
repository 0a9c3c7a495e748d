// FolderSettingsBuilder: the folder settings popup, its delete question, and the new-folder popup.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class FolderSpecificSettings;
class Widgets;

class FolderSettingsBuilder {
public:
    // On the folders panel: "Popup folder settings", "Popup delete folder" and "Popup new folder", each a dialog
    // whose "panel/container" holds its controls.
    static FolderSpecificSettings& build(plat::GameObject& panel, const Widgets& widgets);
};

} // namespace vendrel
