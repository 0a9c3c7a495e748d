// ImportCSV: a developer check that logs how the CSV splitter divides a text and a 3 x 4 sample sheet.
#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"

namespace vendrel {

// It changes nothing: the app has no CSV import.
class ImportCSV : public plat::Component {
public:
    std::string csvText; // scene value: the text resource to split

    // One line per row: "row N: [cell] [cell] ...".
    static void logSplit(std::string_view text);
    void logResource() { logSplit(csvText); }
    // A sheet of 3 columns by 4 rows holding "A1" to "C4".
    void logSample();

    static void methods(plat::MethodTable<ImportCSV>& t) {
        t.add("logResource", &ImportCSV::logResource);
        t.add("logSample", &ImportCSV::logSample);
    }

protected:
    void awake() override { logResource(); }
    void start() override { logSample(); }
};

} // namespace vendrel
