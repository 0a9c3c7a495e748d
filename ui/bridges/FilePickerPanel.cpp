// ui/bridges/FilePickerPanel.cpp — the button side of the file picker: opens the picker on its own object.
#include "ui/bridges/FilePickerPanel.h"

#include "platform/scene/GameObject.h"
#include "ui/bridges/FilePicker.h"

namespace vendrel {

void FilePickerPanel::onOpenPicker() {
    if (auto* picker = gameObject().get<FilePicker>())
        picker->OpenFilePicker();
}

} // namespace vendrel
