// ui/pools/GenericPool.h — keeps instances of object templates for reuse, so rows and floating messages are not made and
// destroyed each time they appear.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/MethodTable.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace plat {
class GameObject;
}

namespace vendrel {

class GenericPool : public plat::Component {
public:
    std::vector<plat::Template> templates; // scene value
    // An instance is in at most one list, and at most once.
    std::vector<plat::Ref<plat::GameObject>> available;   // handed back, inactive, oldest first
    std::vector<plat::Ref<plat::GameObject>> unavailable; // handed out
    int maxCreatable = -1;                                // cap on both lists together; -1: none
    bool returnAvailableToTransform = true;               // a handed-back instance goes under the pool's object again
    bool startWithinTransform = true; // new instances go under the pool's object; false: to the scene root
    bool isUITransform = false;       // instances are UI elements and always go under the pool's object

    // The oldest handed-back instance, activated where it was left; else a new one of a random template; nullptr
    // once the cap is reached.
    plat::GameObject* retrieveObject();
    // Takes an instance back (adopting one the pool never made): inactive, with the pool's layer, its timed
    // hand-back removed.
    void repoolObject(plat::GameObject& go);
    // Destroys every instance; entries already destroyed elsewhere are dropped half a second later.
    void purgeAll();

    // The handed-back instance whose PoolID is `index`, or a new one of that template, marked with a PoolID. With
    // a cap and no match, every handed-back instance is destroyed and nullptr returned.
    plat::GameObject* retrieveByIndex(int index);
    // A new instance of a random template, listed as available but left active; nullptr without templates.
    plat::GameObject* createExcessObject();
    // Destroys the handed-back instances whose PoolID is `index`.
    void purgeByIndex(int index);
    // A new random id in the hyphenated 36-character form.
    static std::string GetUniqueIdentifier();

    template <class T> static void methods(plat::MethodTable<T>& t) { t.add("clearLists", &GenericPool::clearLists); }

private:
    // A new instance of template `index` named "template_ticks_guid", parented as the pool's settings say.
    plat::GameObject& create(int index);
    plat::GameObject* createRandom(); // each template with equal chance; nullptr without templates
    void setParent(plat::GameObject& go);
    bool atCap() const;
    // Drops the entries whose instance is gone (the delayed step of a purge, and before every hand-out).
    // Instances handed out since a purge stay listed, so the next purge still finds them.
    void clearLists();
};

} // namespace vendrel
