// ui/pools/GenericPool.cpp — handing instances out and back, making them on demand, and purging them.
#include "ui/pools/GenericPool.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/gui/RectTransform.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/text/Guid.h"
#include "ui/pools/PoolID.h"
#include "ui/pools/TimedRepooler.h"

namespace vendrel {
namespace {

using List = std::vector<plat::Ref<plat::GameObject>>;

// Instances move between two lists, one for those handed back and one for those in use, and each
// move erases from one list before adding to the other. A request first drops entries whose object
// is gone, then reuses a waiting instance, and only then creates one if the cap allows. Handing
// back reverses the move and deactivates the object. Requests by index rely on a PoolID mark,
// while the others take whatever has waited longest or a random template.
void addOnce(List& list, plat::GameObject& go) {
    if (std::find(list.begin(), list.end(), &go) == list.end())
        list.emplace_back(&go);
}

void erase(List& list, const plat::GameObject& go) {
    std::erase_if(list, [&](const plat::Ref<plat::GameObject>& entry) { return entry.get() == &go; });
}

// Destroys the entries of `list` that `match`, walking it from its end.
template <class Match> void destroyFromEnd(List& list, Match match) {
    // Walking backwards means an erase shifts only entries already visited, so none is skipped.
    // Entries whose object is gone are left for clearLists.
    for (std::size_t i = list.size(); i-- > 0;) {
        plat::GameObject* go = list[i].get();
        if (go && match(*go)) {
            go->destroy();
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    }
}

void destroyAll(List& list) {
    destroyFromEnd(list, [](plat::GameObject&) { return true; });
}

// 100-nanosecond intervals since 0001-01-01 UTC.
long long ticksNow() {
    using Ticks = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;
    // 719,162 days lie between 0001-01-01 and 1970-01-01; times 86,400 seconds and 10,000,000
    // ticks this gives the constant.
    constexpr long long unixEpochTicks = 621'355'968'000'000'000;
    const auto sinceEpoch = plat::Clock::current().utcNow().time_since_epoch();
    return unixEpochTicks + std::chrono::duration_cast<Ticks>(sinceEpoch).count();
}

} // namespace

std::string GenericPool::GetUniqueIdentifier() {
    std::string id = plat::Guid::make();
    // The positions refer to the finished string, as each hyphen shifts what follows: 32
    // characters become groups of 8, 4, 4, 4 and 12.
    for (std::size_t at : {8, 13, 18, 23})
        id.insert(at, 1, '-');
    return id;
}

bool GenericPool::atCap() const {
    // Both lists count, gone entries included, so the callers run clearLists first. With a cap of
    // 5, two waiting and three in use block creation.
    return maxCreatable != -1 && int(available.size() + unavailable.size()) >= maxCreatable;
}

void GenericPool::clearLists() {
    const auto gone = [](const plat::Ref<plat::GameObject>& entry) { return !entry; };
    std::erase_if(available, gone);
    std::erase_if(unavailable, gone);
}

void GenericPool::setParent(plat::GameObject& go) {
    if (!(isUITransform || startWithinTransform)) {
        go.setParent(nullptr);
        return;
    }
    auto* rect = static_cast<plat::RectTransform*>(go.transform());
    // Read before the parent changes and written back after, so the instance keeps its world
    // position under the new parent.
    const plat::Vec3 world = rect ? rect->position() : plat::Vec3{};
    go.setParent(&gameObject());
    if (rect)
        rect->setPosition(world);
}

plat::GameObject& GenericPool::create(int index) {
    const plat::Template& tpl = templates.at(std::size_t(index));
    plat::GameObject& go = gameObject().scene().instantiate(tpl);
    go.setName(tpl.name + "_" + std::to_string(ticksNow()) + "_" + GetUniqueIdentifier());
    setParent(go);
    return go;
}

plat::GameObject* GenericPool::createRandom() {
    if (templates.empty()) {
        plat::Log::warning(gameObject().path() + ": a pool without templates");
        return nullptr;
    }
    // One generator, seeded on first use, serves all pools. The distribution includes both bounds,
    // hence size minus one, and would be invalid for the empty list ruled out above.
    static std::mt19937 random{std::random_device{}()};
    return &create(std::uniform_int_distribution<int>(0, int(templates.size()) - 1)(random));
}

plat::GameObject* GenericPool::retrieveObject() {
    clearLists();
    if (!available.empty()) {
        // The reference is to the object, not to the list entry, so it outlives the erase.
        // Dereferencing relies on clearLists having dropped empty entries.
        plat::GameObject& go = *available.front();
        available.erase(available.begin());
        addOnce(unavailable, go);
        go.setActive(true);
        return &go;
    }
    if (atCap())
        return nullptr;
    plat::GameObject* go = createRandom();
    if (go)
        addOnce(unavailable, *go);
    return go;
}

void GenericPool::repoolObject(plat::GameObject& go) {
    erase(unavailable, go);
    addOnce(available, go);
    // A timer left on the instance would go on counting in its next use and hand it back early.
    if (auto* repooler = go.get<TimedRepooler>())
        go.remove(*repooler);
    go.setActive(false);
    go.setLayer(gameObject().layer());
    if (returnAvailableToTransform)
        setParent(go);
}

void GenericPool::purgeAll() {
    destroyAll(available);
    destroyAll(unavailable);
    invoke("clearLists", 0.5);
}

plat::GameObject* GenericPool::retrieveByIndex(int index) {
    if (index < 0 || std::size_t(index) >= templates.size()) {
        plat::Log::warning(gameObject().path() + ": no pool template " + std::to_string(index));
        return nullptr;
    }
    clearLists();
    plat::GameObject* found = nullptr;
    for (const auto& entry : available) {
        // Instances from the random path may carry no mark; they are reported and passed over,
        // since their template can't be told.
        const PoolID* poolId = entry->get<PoolID>();
        if (!poolId) {
            plat::Log::warning("problem with go: " + entry->path());
            continue;
        }
        if (poolId->id == index) {
            found = entry.get();
            break;
        }
    }
    if (found) {
        erase(available, *found);
        addOnce(unavailable, *found);
        found->setActive(true);
    } else if (atCap()) {
        // This makes room for a later call: with a cap of 3, two waiting and one in use, this call
        // returns null but the next can create.
        destroyAll(available);
        return nullptr;
    } else {
        found = &create(index);
        addOnce(unavailable, *found);
    }
    PoolID* poolId = found->get<PoolID>();
    (poolId ? *poolId : found->add<PoolID>()).id = index;
    return found;
}

plat::GameObject* GenericPool::createExcessObject() {
    plat::GameObject* go = createRandom();
    if (go)
        addOnce(available, *go);
    return go;
}

void GenericPool::purgeByIndex(int index) {
    // Unmarked instances and those in use are left alone.
    destroyFromEnd(available, [index](plat::GameObject& go) {
        const PoolID* poolId = go.get<PoolID>();
        return poolId && poolId->id == index;
    });
}

} // namespace vendrel
