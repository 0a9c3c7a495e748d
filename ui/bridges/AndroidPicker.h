// ui/bridges/AndroidPicker.h — the system file picker through the app's file-picker plug-in.
#pragma once
#include <string_view>

#include "ui/bridges/IPicker.h"

namespace vendrel {

class AndroidPicker : public IPicker {
public:
    static constexpr std::string_view javaClass = "com.Kelmora.filepicker.FilePicker";

    // The plug-in answers later with OnFileSelected on the object that carries the FilePicker.
    void OpenFilerPicker() override;
};

} // namespace vendrel
