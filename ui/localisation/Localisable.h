// ui/localisation/Localisable.h — fills the label on its object with the text of a localisation key, again at every change of
// the app language.
#pragma once
#include <string>
#include <string_view>

#include "platform/gui/Label.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "ui/localisation/RtlText.h"

namespace vendrel {

class Localisable : public plat::Component {
public:
    std::string key; // scene value

    // Gives the label the text of `key` and then the chosen font.
    void refresh();

    // Gives one label the text of `key` and the chosen font. A plain label gets the text through the
    // right-to-left fix; an RtlText, which applies the fix whenever it is read, gets it as the file has it, since
    // fixing it twice would undo the reordering.
    static void fill(plat::Label& target, std::string_view key);

protected:
    // Finds the object's label, plain or right-to-left.
    void awake() override;
    // Follows the language from here on, and fills the label once.
    void start() override;
    void onDestroy() override;

private:
    plat::Ref<plat::Label> label;
    plat::Ref<RtlText> labelTMP;
};

} // namespace vendrel
