// ui/bridges/FilePickerPanel.h — the button side of the file picker: opens the picker on its own object.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

class FilePickerPanel : public plat::Component {
public:
    void onOpenPicker();

    static void methods(plat::MethodTable<FilePickerPanel>& t) {
        t.add("onOpenPicker", &FilePickerPanel::onOpenPicker);
    }
};

} // namespace vendrel
