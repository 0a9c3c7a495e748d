// DarkModeBuilder: sorting the canvas's graphics into one dark-mode group per palette role.
#include "scene/DarkModeBuilder.h"

#include <array>
#include <set>
#include <vector>

#include "media/FileBrowserImageLoader.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/scene/Scene.h"
#include "ui/theme/DarkMode.h"
#include "ui/theme/Theme.h"
#include "ui/widgets/ButtonActiveColour.h"
#include "ui/widgets/SwitchToggle.h"

namespace vendrel {
namespace {

using Role = plat::Color Palette::*;

// Walks a tree of objects depth first and compares each graphic's current colour with the light
// palette, filing it in the group of the first role that matches. Sorter collects the groups and
// the dark-mode switches; build hands both to a new DarkMode object, while follow passes groups to
// the existing one. The tree must still carry its light colours when walked, and a graphic whose
// colour equals no role's joins no group.
struct NamedRole {
    Role role;
    const char* name;
};

// One group per role, in this order; images try the roles in this order too.
constexpr std::array<NamedRole, 10> groupRoles{{{&Palette::background, "background"},
                                                {&Palette::surface, "surface"},
                                                {&Palette::surfaceVariant, "surfaceVariant"},
                                                {&Palette::divider, "divider"},
                                                {&Palette::scrim, "scrim"},
                                                {&Palette::accent, "accent"},
                                                {&Palette::danger, "danger"},
                                                {&Palette::textPrimary, "textPrimary"},
                                                {&Palette::textSecondary, "textSecondary"},
                                                {&Palette::accentText, "accentText"}}};
// Derived from groupRoles, so a role added or moved there changes the image order with it;
// labelRoles is written out by hand and needs the same edit.
constexpr std::array<Role, groupRoles.size()> imageRoles = [] {
    std::array<Role, groupRoles.size()> roles{};
    for (std::size_t i = 0; i < roles.size(); ++i)
        roles[i] = groupRoles[i].role;
    return roles;
}();
// Two roles share white in the light palette (surface, and text on the accent), so labels try the text roles first.
constexpr std::array<Role, groupRoles.size()> labelRoles{
    &Palette::textPrimary, &Palette::textSecondary, &Palette::accentText,     &Palette::accent,  &Palette::danger,
    &Palette::background,  &Palette::surface,       &Palette::surfaceVariant, &Palette::divider, &Palette::scrim};

class Sorter {
public:
    // Groups are made in groupRoles order, so one index serves both lists; sortInto relies on
    // this.
    Sorter() {
        for (const auto& [role, name] : groupRoles) {
            DarkModeGroup& group = groups.emplace_back();
            group.name = name;
            group.colorLightMode = Theme::light.*role;
            group.colorDarkMode = Theme::dark.*role;
        }
    }

    void walk(const plat::GameObject& object) {
        // The handle is noted before the children are walked, so one lying below its switch is
        // already excluded when the walk reaches it.
        if (auto* s = object.get<SwitchToggle>()) {
            if (s->handle)
                handles_.insert(s->handle.get());
            if (s->preferenceKey == DarkMode::PREFERENCE_KEY)
                switches.push_back(s);
        }
        if (auto* button = object.get<ButtonActiveColour>())
            sortButton(*button);
        // A photo frame's white is its picture's tint, not a surface: darkening it would darken the photo.
        const bool photo = object.get<FileBrowserImageLoader>() != nullptr;
        // Only this object's own graphic is skipped; its state colours were sorted above and its
        // children are still walked. An object with a label never has its image sorted.
        if (!handles_.contains(&object) && !photo) {
            if (auto* label = object.get<plat::Label>())
                sortInto(labelRoles, label->color, [&](DarkModeGroup& g) { g.labels.push_back(label); });
            else if (auto* image = object.get<plat::Image>())
                sortInto(imageRoles, image->color, [&](DarkModeGroup& g) { g.images.push_back(image); });
        }
        for (int i = 0; i < object.childCount(); ++i)
            walk(object.child(i));
    }

    std::vector<DarkModeGroup> groups;
    std::vector<plat::Ref<SwitchToggle>> switches;

private:
    // Each colour of the button's two states, matched to a role as its images or labels would be.
    void sortButton(ButtonActiveColour& button) {
        using Slot = ActiveColourEntry::Slot;
        const plat::Ref<ButtonActiveColour> ref = &button;
        const auto entry = [&](Slot slot) {
            return [ref, slot](DarkModeGroup& g) { g.activeColours.push_back({ref, slot}); };
        };
        // The order decides shared colours: a white state colour goes to surface on a button with
        // images, but to accentText on one without.
        const auto& roles = button.images.empty() ? labelRoles : imageRoles;
        sortInto(roles, button.activeColour, entry(Slot::Active));
        sortInto(roles, button.inactiveColour, entry(Slot::Inactive));
        if (button.activeTextColour)
            sortInto(labelRoles, *button.activeTextColour, entry(Slot::ActiveText));
        if (button.inactiveTextColour)
            sortInto(labelRoles, *button.inactiveTextColour, entry(Slot::InactiveText));
    }

    template <class Add> void sortInto(const std::array<Role, groupRoles.size()>& roles, plat::Color colour, Add add) {
        // Stops at the first match, so each call adds to one group at most. The inner loop turns
        // the role into a group index, as the orders differ: accentText is entry 2 of labelRoles
        // but belongs to groups[9].
        for (const Role role : roles) {
            if (Theme::light.*role == colour) {
                for (std::size_t i = 0; i < groupRoles.size(); ++i)
                    if (groupRoles[i].role == role)
                        add(groups[i]);
                return;
            }
        }
    }

    // Addresses used only for lookup during the walk, never dereferenced.
    std::set<const plat::GameObject*> handles_;
};

} // namespace

void DarkModeBuilder::follow(plat::GameObject& made) {
    if (!DarkMode::instance)
        return;
    Sorter sorter;
    sorter.walk(made);
    // Only the groups are passed on: a dark-mode switch inside the new subtree is collected by the
    // walk but not registered here.
    DarkMode::instance->adopt(std::move(sorter.groups));
}

DarkMode& DarkModeBuilder::build(plat::GameObject& canvas) {
    Sorter sorter;
    sorter.walk(canvas);
    plat::GameObject& object = canvas.scene().create("Dark Mode", &canvas);
    // The callback moves out of the local sorter by reference, so it has to run before this
    // function returns.
    return object.add<DarkMode>([&](DarkMode& d) {
        d.darkModeGroups = std::move(sorter.groups);
        d.switchToggles = std::move(sorter.switches);
    });
}

} // namespace vendrel
