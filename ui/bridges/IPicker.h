// ui/bridges/IPicker.h — what the file picker component needs from a system file picker.
#pragma once

namespace vendrel {

class IPicker {
public:
    virtual ~IPicker() = default;
    virtual void OpenFilerPicker() = 0;
};

} // namespace vendrel
