// ui/FilePickerPanel.cpp — the button side of the file picker: opens the picker on its own object.
#include "ui/FilePickerPanel.h"

#include "platform/scene/GameObject.h"
#include "ui/FilePicker.h"

namespace vendrel {

void FilePickerPanel::onOpenPicker() {
    if (auto* picker = gameObject().get<FilePicker>())
        picker->OpenFilePicker();
}

} // namespace vendrel
