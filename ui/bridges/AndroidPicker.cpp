// ui/bridges/AndroidPicker.cpp — the system file picker through the app's file-picker plug-in.
#include "ui/bridges/AndroidPicker.h"

#include "platform/device/NativeBridge.h"

namespace vendrel {

void AndroidPicker::OpenFilerPicker() {
    plat::NativeBridge::call(javaClass, "OpenPicker");
}

} // namespace vendrel
