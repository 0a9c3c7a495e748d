// scene/DesktopKeys.cpp — the keys a desktop user expects, mapped onto what taps and swipes already do.
#include "scene/DesktopKeys.h"

#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/gui/Button.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "study/CardGesture.h"
#include "ui/messages/DialogFit.h"
#include "ui/messages/ErrorMessageUI.h"
#include "ui/messages/Popup.h"
#include "ui/panels/PanelAnimationVertical.h"
#include "ui/panels/PanelFade.h"
#include "ui/panels/PopoutMenu.h"

namespace vendrel {
namespace {

// Whether components of this class can make their object an open thing. Every frame asks it of every active object,
// thousands in a long list, so each class is looked at once and the answer kept by its type.
bool opensAsClass(const plat::Component& component) {
    static std::unordered_map<const std::type_info*, bool> classes;
    const std::type_info* type = &typeid(component);
    if (const auto known = classes.find(type); known != classes.end())
        return known->second;
    const bool opens = dynamic_cast<const Popup*>(&component) || dynamic_cast<const ErrorMessageUI*>(&component) ||
                       dynamic_cast<const PanelAnimationVertical*>(&component) ||
                       dynamic_cast<const PopoutMenu*>(&component) || dynamic_cast<const PanelFade*>(&component);
    classes.emplace(type, opens);
    return opens;
}

bool isOpen(const plat::GameObject& object) {
    bool mayOpen = false;
    object.forEachComponent([&](const plat::Component& component) { mayOpen = mayOpen || opensAsClass(component); });
    if (!mayOpen)
        return false;
    if (const Popup* popup = object.get<Popup>())
        return popup->panel && popup->panel->activeInHierarchy();
    if (object.get<ErrorMessageUI>())
        return true; // its object is its box's backdrop, active while shown
    if (const PanelAnimationVertical* sheet = object.get<PanelAnimationVertical>())
        return sheet->state == PanelAnimationVertical::State::Open;
    if (const PopoutMenu* menu = object.get<PopoutMenu>())
        return menu->menuContainer && plat::RectTransform::of(*menu->menuContainer).localScale().x > 0;
    if (object.get<PanelFade>()) // shown and taking input, as the groups above it allow
        return plat::CanvasGroup::effectiveAlpha(object) > 0 && plat::CanvasGroup::effectiveBlocksRaycasts(object);
    return false;
}

// Front-most first: later siblings are drawn over earlier ones, children over their parent.
plat::GameObject* frontmostUnder(plat::GameObject& object) {
    if (!object.activeInHierarchy())
        return nullptr;
    for (int i = object.childCount() - 1; i >= 0; --i)
        if (plat::GameObject* found = frontmostUnder(object.child(i)))
            return found;
    return isOpen(object) ? &object : nullptr;
}

// The active controls of the target in tree order, leaving out those of open things nested in it.
template <class T> void controlsOf(plat::GameObject& object, const plat::GameObject& target, std::vector<T*>& out) {
    if (!object.activeInHierarchy() || (&object != &target && isOpen(object)))
        return;
    if (T* control = object.get<T>(); control && control->isInteractable())
        out.push_back(control);
    for (int i = 0; i < object.childCount(); ++i)
        controlsOf(object.child(i), target, out);
}

template <class T> std::vector<T*> controlsOf(plat::GameObject& target) {
    std::vector<T*> out;
    controlsOf(target, target, out);
    return out;
}

void press(plat::Button& button) {
    if (button.isInteractable())
        button.onClick.raise();
}

plat::InputField* editedField() {
    const plat::EventSystem* events = plat::EventSystem::current();
    plat::GameObject* selected = events ? events->currentSelected() : nullptr;
    return selected ? selected->get<plat::InputField>() : nullptr;
}

void select(plat::InputField& field) {
    if (plat::EventSystem* events = plat::EventSystem::current())
        events->setSelected(&field.gameObject());
}

bool inAList(const plat::InputField& field, const plat::GameObject& target) {
    // A dialog's own scrolling, for short windows, does not make it a list.
    for (const plat::GameObject* up = field.gameObject().parent(); up && up != &target; up = up->parent())
        if (const plat::ScrollRect* scroll = up->get<plat::ScrollRect>())
            if (!scroll->content || !scroll->content->gameObject().get<DialogFit>())
                return true;
    return false;
}

bool isCardView(const plat::GameObject& object) {
    const CardGesture* viewer = CardGesture::instance;
    if (!viewer)
        return false;
    if (&object == &viewer->gameObject())
        return true;
    return object.get<PanelFade>() && object.parent() == &viewer->gameObject() &&
           object.name().starts_with("full screen mode");
}

} // namespace

plat::GameObject* DesktopKeys::frontmost() const {
    return frontmostUnder(gameObject());
}

void DesktopKeys::update() {
    plat::GameObject* front = frontmost();
    if (front != lastFront_.get()) {
        lastFront_ = front;
        // Typing goes where a person would look first, without a click into the field; a list's rows (folder
        // names) are not a form.
        if (front)
            for (plat::InputField* field : controlsOf<plat::InputField>(*front))
                if (!inAList(*field, *front)) {
                    select(*field);
                    break;
                }
    }
    if (!front)
        return;
    using plat::Input;
    using plat::Key;
    if (Input::keyPressed(Key::Escape))
        escape(*front);
    else if (Input::keyPressed(Key::Enter))
        enter(*front);
    else if (Input::keyPressed(Key::Tab))
        moveToNextField(*front);
    else
        viewerKeys(*front);
}

void DesktopKeys::escape(plat::GameObject& target) {
    if (Popup* popup = target.get<Popup>()) {
        popup->onNo();
    } else if (ErrorMessageUI* box = target.get<ErrorMessageUI>()) {
        box->close();
    } else if (PanelAnimationVertical* sheet = target.get<PanelAnimationVertical>()) {
        sheet->onClose();
    } else if (PopoutMenu* menu = target.get<PopoutMenu>()) {
        menu->closeMenu();
    } else {
        // A panel goes back as its own button does. The editor's Cancel is left alone: it drops what was typed.
        for (plat::Button* button : controlsOf<plat::Button>(target))
            if (const std::string& name = button->gameObject().name();
                name == "Button back" || name == "Button close" || name == "Button done") {
                press(*button);
                return;
            }
    }
}

void DesktopKeys::enter(plat::GameObject& target) {
    if (!target.get<Popup>() && !target.get<ErrorMessageUI>())
        return;
    for (plat::InputField* field : controlsOf<plat::InputField>(target))
        if (field->multiLine || field->onSubmit.hasListeners())
            return; // that field's own Enter decides
    // The main action sits at the right end of the box's bottom row.
    plat::Button* main = nullptr;
    float right = 0;
    for (plat::Button* button : controlsOf<plat::Button>(target)) {
        const plat::RectTransform& rect = plat::RectTransform::of(button->gameObject());
        if (rect.anchorMin().y != 0 || rect.anchorMax().y != 0)
            continue;
        const float x = rect.getWorldCorners()[2].x;
        if (!main || x > right) {
            main = button;
            right = x;
        }
    }
    if (main)
        press(*main);
}

void DesktopKeys::moveToNextField(plat::GameObject& target) {
    const std::vector<plat::InputField*> fields = controlsOf<plat::InputField>(target);
    if (fields.empty())
        return;
    const plat::InputField* now = editedField();
    std::size_t next = 0;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == now)
            next = (i + 1) % fields.size();
    select(*fields[next]);
}

void DesktopKeys::viewerKeys(plat::GameObject& target) {
    using plat::Input;
    using plat::Key;
    CardGesture* viewer = CardGesture::instance;
    if (!viewer || !isCardView(target) || editedField())
        return;
    if (Input::keyPressed(Key::Right))
        viewer->stepByKey(1);
    else if (Input::keyPressed(Key::Left))
        viewer->stepByKey(-1);
    else if (Input::keyPressed(Key::Space))
        viewer->flipByKey();
}

} // namespace vendrel
