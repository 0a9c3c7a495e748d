// ui/pools/PoolID.h — marks a pooled instance with the index of the template it was made from.
#pragma once
#include "platform/scene/Component.h"

namespace vendrel {

// Set and read only by the pool's by-index operations.
class PoolID : public plat::Component {
public:
    int id = 0;
};

} // namespace vendrel
