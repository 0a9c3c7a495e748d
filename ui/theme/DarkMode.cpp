// ui/theme/DarkMode.cpp — reading and flipping the mode, recolouring the groups, and keeping the switches in step.
#include "ui/theme/DarkMode.h"

#include <algorithm>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/store/Preferences.h"
#include "ui/widgets/ButtonActiveColour.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {

// The mode is a stored integer, loaded at start and flipped by whichever switch is thrown. Each
// change is saved, painted over all groups, passed to the buttons so that they reapply their
// state, and then announced through ON_UPDATE. Objects built later come in through adopt, which
// paints only the newcomers and appends them to the groups, so the next flip reaches them too.
// Because those objects can be destroyed at any time, group entries are checked before use and
// empty ones are dropped now and then.
void DarkMode::awake() {
    instance = this;
}

void DarkMode::start() {
    // On a first run the key is created with 0, so the read below finds a stored value.
    if (!plat::Preferences::hasKey(PREFERENCE_KEY))
        plat::Preferences::setInt(PREFERENCE_KEY, 0);
    darkMode = plat::Preferences::getInt(PREFERENCE_KEY);
    updateMode();
    for (const auto& s : switchToggles)
        if (s)
            s->ON_SWITCH.subscribe(this, &DarkMode::onToggle);
}

void DarkMode::onDestroy() {
    // The same list as in start is walked, so each switch still alive loses its subscription
    // before this object goes.
    for (const auto& s : switchToggles)
        if (s)
            s->ON_SWITCH.unsubscribe(this, &DarkMode::onToggle);
    if (instance == this)
        instance = nullptr;
}

void DarkMode::onToggle(SwitchToggle& s) {
    // Any stored value other than 0 flips to 0, so the mode settles on 0 or 1 after the first
    // toggle.
    darkMode = darkMode == 0 ? 1 : 0;
    plat::Preferences::setInt(PREFERENCE_KEY, darkMode);
    updateMode();
    // The switch that raised the event is skipped; the others redraw only now, after the new mode
    // is set and saved.
    for (const auto& other : switchToggles)
        if (other && other.get() != &s)
            other->updateView();
}

namespace {

plat::Color& slotColour(ButtonActiveColour& button, ActiveColourEntry::Slot slot) {
    switch (slot) {
    case ActiveColourEntry::Slot::Active:
        return button.activeColour;
    case ActiveColourEntry::Slot::Inactive:
        return button.inactiveColour;
    case ActiveColourEntry::Slot::ActiveText:
        // The text colour is optional, so an empty one is first filled with the button's main
        // colour to give the caller something to refer to. From then on the text has a colour of
        // its own and no longer falls back to the main one.
        return button.activeTextColour.emplace(button.activeTextColour.value_or(button.activeColour));
    case ActiveColourEntry::Slot::InactiveText:
        return button.inactiveTextColour.emplace(button.inactiveTextColour.value_or(button.inactiveColour));
    }
    return button.activeColour;
}

} // namespace

void DarkMode::recolour(const DarkModeGroup& group) const {
    const plat::Color colour = isDark() ? group.colorDarkMode : group.colorLightMode;
    for (const auto& image : group.images)
        if (image)
            image->color = colour;
    for (const auto& label : group.labels)
        if (label)
            label->color = colour;
    for (const auto& label : group.labelsTMP)
        if (label)
            label->color = colour;
    for (const ActiveColourEntry& entry : group.activeColours)
        if (entry.button)
            slotColour(*entry.button, entry.slot) = colour;
}

void DarkMode::updateMode() {
    // All groups are painted before any button reapplies its state; in a single pass, a later
    // group could paint over a graphic that a button had just set.
    for (const DarkModeGroup& group : darkModeGroups)
        recolour(group);
    // The buttons' own state wins over the groups their graphics were sorted into.
    for (const DarkModeGroup& group : darkModeGroups)
        for (const ActiveColourEntry& entry : group.activeColours)
            if (entry.button)
                entry.button->setState(entry.button->state());
    // Raised last, so that listeners find the groups and buttons already in the new colours.
    ON_UPDATE.raise();
}

void DarkMode::adopt(std::vector<DarkModeGroup> sorted) {
    // Groups are matched by position, so the sorted list must follow the order of darkModeGroups;
    // surplus entries on either side are ignored.
    for (std::size_t i = 0; i < sorted.size() && i < darkModeGroups.size(); ++i) {
        DarkModeGroup& made = sorted[i];
        // The newcomers are painted with the colours carried by their own group, before their
        // entries are appended, which spares repainting everything already held.
        recolour(made);
        for (const ActiveColourEntry& entry : made.activeColours)
            if (entry.button)
                entry.button->setState(entry.button->state());
        DarkModeGroup& group = darkModeGroups[i];
        // Only graphics are counted, not button entries. If 1,000 were held after the last drop,
        // the next walk waits for 1,000 adoptions; if 40 were held, the floor of 256 applies.
        adoptedSincePrune_ += made.images.size() + made.labels.size() + made.labelsTMP.size();
        group.images.insert(group.images.end(), made.images.begin(), made.images.end());
        group.labels.insert(group.labels.end(), made.labels.begin(), made.labels.end());
        group.labelsTMP.insert(group.labelsTMP.end(), made.labelsTMP.begin(), made.labelsTMP.end());
        group.activeColours.insert(group.activeColours.end(), made.activeColours.begin(), made.activeColours.end());
    }
    // Rows and viewers come and go, so the handles of destroyed ones are dropped once as many were adopted as the
    // groups held after the last drop: each adoption pays for its own share of the walk.
    if (adoptedSincePrune_ < std::max<std::size_t>(256, heldAfterPrune_))
        return;
    const auto gone = [](const auto& entry) { return !entry; };
    heldAfterPrune_ = 0;
    for (DarkModeGroup& group : darkModeGroups) {
        std::erase_if(group.images, gone);
        std::erase_if(group.labels, gone);
        std::erase_if(group.labelsTMP, gone);
        std::erase_if(group.activeColours, [](const ActiveColourEntry& entry) { return !entry.button; });
        // Counted after the erasures, so the next threshold reflects surviving entries only.
        heldAfterPrune_ += group.images.size() + group.labels.size() + group.labelsTMP.size();
    }
    adoptedSincePrune_ = 0;
}

void DarkMode::findInGroups(const plat::GameObject& go) const {
    const auto holds = [&go](const auto& list) {
        // Returns the first match only, so an object is logged at most once per list, though it
        // may appear under several groups.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] && &list[i]->gameObject() == &go)
                return int(i);
        return -1;
    };
    for (const DarkModeGroup& group : darkModeGroups)
        for (const int index : {holds(group.images), holds(group.labels), holds(group.labelsTMP)})
            if (index >= 0)
                plat::Log::info("Found in " + group.name + ", index:" + std::to_string(index));
}

} // namespace vendrel
