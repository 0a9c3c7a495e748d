// FolderList: building the folder tree's rows, expanding and collapsing them, opening and adding folders.
#include "library/FolderList.h"

#include <cctype>

#include "library/FolderChildList.h"
#include "library/ListItemInfo.h"
#include "model/SaveData.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/Preferences.h"
#include "platform/text/Dates.h"
#include "ui/KPI.h"
#include "ui/LocalisationData.h"
#include "ui/PanelManager.h"
#include "ui/SwitchToggle.h"
#include "ui/Tween.h"

namespace vendrel::library {
namespace {

constexpr plat::Color sharedPublicColour{55 / 255.f, 217 / 255.f, 71 / 255.f, 225 / 255.f};
constexpr plat::Color notPublicColour{120 / 255.f, 201 / 255.f, 225 / 255.f, 1};

// "dddd-dd-dd dd?dd" with `separator` in place of the '?'.
bool matchesMinutes(std::string_view s, char separator) {
    static constexpr std::string_view shape = "0000-00-00 00?00";
    if (s.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool ok = shape[i] == '0' ? std::isdigit(static_cast<unsigned char>(s[i])) != 0
                                        : s[i] == (shape[i] == '?' ? separator : shape[i]);
        if (!ok)
            return false;
    }
    return true;
}

template <class T> T* childComponent(const plat::GameObject& row, std::string_view path) {
    const plat::GameObject* object = row.find(path);
    return object ? object->get<T>() : nullptr;
}

void setLabel(const plat::GameObject& row, std::string_view path, std::string text) {
    if (auto* label = childComponent<plat::Label>(row, path))
        label->setText(std::move(text));
}

} // namespace

std::string FolderList::createdText(std::string_view created) {
    // Only date, hour and minute are shown, so the seconds (of either time separator) are read as 00.
    std::string minutes(created.substr(0, 16));
    if (matchesMinutes(minutes, '.'))
        minutes[13] = ':';
    else if (!matchesMinutes(minutes, ':'))
        return {};
    const auto utc = plat::Dates::parse(plat::DateForm::Created, minutes + ":00");
    if (!utc)
        return {};
    const plat::CivilTime local = plat::Clock::current().toLocalCivil(plat::Clock::fromCivil(*utc));
    return plat::Dates::format(plat::DateForm::Created, local).substr(0, 16);
}

void FolderList::awake() {
    instance = this;
}

void FolderList::start() {
    if (switchToggleDisplayFolderCreationDate)
        switchToggleDisplayFolderCreationDate->ON_SWITCH.subscribe(this, &FolderList::toggleDisplayCardCreationDate);
    if (minchoFontToggle)
        minchoFontToggle->ON_SWITCH.subscribe(this, &FolderList::toggleMincho);
    invoke("createList", 0.1);
}

void FolderList::onDestroy() {
    if (switchToggleDisplayFolderCreationDate)
        switchToggleDisplayFolderCreationDate->ON_SWITCH.unsubscribe(this, &FolderList::toggleDisplayCardCreationDate);
    if (minchoFontToggle)
        minchoFontToggle->ON_SWITCH.unsubscribe(this, &FolderList::toggleMincho);
    if (instance == this)
        instance = nullptr;
}

void FolderList::update() {
    if (scrollTween && !scrollTween->ended && scrollRectScript)
        scrollRectScript->setVerticalNormalizedPosition(scrollTween->value);
}

void FolderList::toggleDisplayCardCreationDate(SwitchToggle&) {
    createList();
}

void FolderList::toggleMincho(SwitchToggle& s) {
    if (minchoFontToggle == &s)
        createList();
}

void FolderList::createList() {
    for (const auto& row : list)
        if (row)
            row->destroy();
    list.clear();
    if (!SaveData::instance)
        return;
    const auto& folders = SaveData::instance->folders;
    if (noFoldersMessage) {
        noFoldersMessage->setActive(folders.empty());
        if (folders.empty())
            return;
    }
    if (!rowParent || !cloner.build) {
        plat::Log::warning("FolderList: no row template or no place for the rows");
        return;
    }
    const bool showDates = plat::Preferences::getInt(DATE_PREFERENCE_KEY, 0) == 1;
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (folders[i])
            buildRow(*folders[i], int(i), 0, showDates);
}

plat::GameObject& FolderList::buildRow(const Folder& folder, int index, int depth, bool showDates) {
    plat::GameObject& row = gameObject().scene().instantiate(cloner, rowParent.get());
    plat::RectTransform::of(row).setLocalScale({1, 1, 1});
    row.setName("folder " + std::to_string(index) + "," + std::to_string(depth));

    if (plat::GameObject* slider = row.find("slider"))
        plat::RectTransform::of(*slider).setOffsetMin({float(depth) * indentPerDepth, 0});
    // The label shows its text through the right-to-left fix itself, so it takes the name as stored.
    setLabel(row, "slider/InputField folder name/Placeholder",
             folder.name.empty() ? LocalisationData::get("newFolder") : folder.name);
    setLabel(row, "slider/Text card amount", std::to_string(folder.cards ? folder.cards->size() : 0));
    setLabel(row, "slider/Text folder amount", std::to_string(folder.subfolders ? folder.subfolders->size() : 0));
    setLabel(row, "slider/Text created", showDates ? createdText(folder.created) : std::string());

    ListItemInfo* info = row.get<ListItemInfo>();
    if (!info)
        info = &row.add<ListItemInfo>();
    info->index = index;
    info->guid = folder.id;
    list.emplace_back(&row);

    FolderChildList* childList = row.get<FolderChildList>();
    if (!childList)
        childList = &row.add<FolderChildList>();
    if (folder.subfolders && !folder.subfolders->empty()) {
        const auto& subfolders = *folder.subfolders;
        for (std::size_t j = 0; j < subfolders.size(); ++j) {
            if (!subfolders[j])
                continue;
            plat::GameObject& child = buildRow(*subfolders[j], int(j), depth + 1, showDates);
            childList->addChild(child);
            child.setActive(false);
        }
    } else {
        if (plat::GameObject* name = row.find("slider/InputField folder name")) {
            plat::RectTransform& rect = plat::RectTransform::of(*name);
            rect.setOffsetMin({leafNameOffset, rect.offsetMin().y});
        }
        if (plat::GameObject* created = row.find("slider/Text created")) {
            plat::RectTransform& rect = plat::RectTransform::of(*created);
            rect.setAnchoredPosition({leafCreatedX, rect.anchoredPosition().y});
        }
    }

    bool open = folder.isOpen;
    if (!open && !leaveOpenTargetGuid.empty() && leaveOpenTargetGuid == folder.id) {
        open = true;
        childList->isOpen = true;
        saveOpenFolder(folder.id, *childList);
        leaveOpenTargetGuid.clear(); // serves one row of one build
    }
    if (plat::GameObject* arrow = row.find("slider/Button drilldown arrow/Image"))
        plat::RectTransform::of(*arrow).setLocalEulerAngles({0, 0, open ? -90.f : 0.f});
    childList->isOpen = open;
    childList->setDisplayed(open);

    if (auto* share = childComponent<plat::Image>(row, "slider/Button folder share"))
        share->color = !folder.shareCode.empty() && folder.isPublic != 0 ? sharedPublicColour : notPublicColour;
    return row;
}

void FolderList::toggleDrillDown(plat::GameObject& row) {
    auto* childList = row.get<FolderChildList>();
    const auto* info = row.get<ListItemInfo>();
    plat::GameObject* arrow = row.find("slider/Button drilldown arrow/Image");
    if (!childList || !info || !arrow)
        return;
    plat::RectTransform& rect = plat::RectTransform::of(*arrow);
    const bool expand = rect.localEulerAngles().z == 0;
    rect.setLocalEulerAngles({0, 0, expand ? -90.f : 0.f});
    childList->isOpen = expand;
    childList->setDisplayed(expand);
    saveOpenFolder(info->guid, *childList);
}

void FolderList::saveOpenFolder(const std::string& guid, const FolderChildList& childList) {
    if (!SaveData::instance)
        return;
    SaveData::instance->getFolderByGUID(guid);
    if (SaveData::instance->currentFolder)
        SaveData::instance->currentFolder->isOpen = childList.isOpen;
}

void FolderList::onSelect(const ListItemInfo& listItemInfo) {
    if (!SaveData::instance)
        return;
    SaveData::instance->getFolderByGUID(listItemInfo.guid);
    if (SaveData::instance->currentFolder && PanelManager::instance)
        PanelManager::instance->openCardView(0);
}

void FolderList::onAdd(const std::string& foldername) {
    if (!SaveData::instance)
        return;
    SaveData::instance->addFolder(foldername);
    createList();
    if (gameObject().activeInHierarchy())
        startRoutine(forceScrollDown());
    KPI::log("folder_created");
}

plat::Routine FolderList::forceScrollDown() {
    co_await plat::endOfFrame();
    plat::Canvas::forceUpdateCanvases();
    scrollRectScript = scrollRect ? scrollRect->get<plat::ScrollRect>() : nullptr;
    plat::Canvas::forceUpdateCanvases();
    Tween::removeExisting(gameObject());
    Tween& tween = gameObject().add<Tween>();
    scrollTween = &tween;
    const float from = scrollRectScript ? scrollRectScript->verticalNormalizedPosition() : 1;
    tween.tween(scrollSteps, from, 1, Tween::EXPO, Tween::NONE, Tween::NO_REVERSE);
}

} // namespace vendrel::library
