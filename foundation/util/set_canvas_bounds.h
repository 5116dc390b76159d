#pragma once
// Layout settings that a canvas's templates carry; nothing reads them at run
// time yet.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class RectTransform;
}

class SetCanvasBounds : public engine::Behaviour {
public:
    bool _changeWidth = true;
    bool _changeHeight = true;
    engine::Ref<engine::RectTransform> canvas;
    engine::Ref<engine::RectTransform> panel;
};
