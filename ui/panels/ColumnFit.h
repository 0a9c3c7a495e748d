// ui/panels/ColumnFit.h — keeps a panel's column of controls whole in a window too short for it.
#pragma once
#include "platform/input/Vec2.h"
#include "platform/scene/Component.h"

namespace vendrel {

// On a column that spans its parent's height (less what its size leaves out, such as a title bar) from its top
// pivot. While that height is less than `neededHeight`, the column is drawn smaller about its top, so everything
// in it, down to its list, stays inside the window; it keeps the parent's height and grows narrower.
class ColumnFit : public plat::Component {
public:
    float neededHeight = 0; // scene value: the height the column's contents need, in canvas units

protected:
    void start() override;
    void update() override;

private:
    plat::Vec2 sizeDelta_; // as built
};

} // namespace vendrel
