// ui/messages/PopupConfirm.h — a marker component of confirmation dialogs, with no behaviour of its own.
#pragma once
#include "platform/scene/Component.h"

namespace vendrel {

class PopupConfirm : public plat::Component {};

} // namespace vendrel
