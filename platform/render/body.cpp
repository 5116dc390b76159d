/*
 * Takes the palette colour along with the kind, replacing any earlier SetColor.
 */
#include "platform/render/body.h"

namespace engine {

void Body::SetKind(RenderKind kind) {
    kind_ = kind;
    color_ = KindColor(kind);
}

}  // namespace engine
