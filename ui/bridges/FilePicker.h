// ui/bridges/FilePicker.h — opens the system file picker and logs the rows of the text file it answers with.
#pragma once
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "ui/bridges/IPicker.h"

namespace vendrel {

class FilePicker : public plat::Component {
public:
    // The object the file-picker plug-in addresses its answer to.
    static constexpr const char* objectName = "FilePicker";

    void OpenFilePicker();
    // The picked file's text: each non-blank row's first two comma-separated columns are logged; nothing is kept.
    void OnFileSelected(const std::string& fileContents);

    static void methods(plat::MethodTable<FilePicker>& t) { t.add("OnFileSelected", &FilePicker::OnFileSelected); }

private:
    std::unique_ptr<IPicker> picker; // made at first use
};

} // namespace vendrel
