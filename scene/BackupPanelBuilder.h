// BackupPanelBuilder: the backups panel, reached from the folders menu, and its restore question.
#pragma once

namespace plat {
class GameObject;
}

namespace vendrel {

class AutoBackup;
class Widgets;

class BackupPanelBuilder {
public:
    // "Panel backups" under `parent`: a title bar with "Button close", column captions, the rows (one per backup,
    // named by its label, with "Text datetime", "Text folder count", "Text card count") and "Popup restore".
    static AutoBackup& build(plat::GameObject& parent, const Widgets& widgets);
};

} // namespace vendrel
