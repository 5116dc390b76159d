#pragma once
// The ears of the scene, usually on the camera. The listener enabled last
// is the one in use; positional sounds are heard relative to it.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class AudioListener final : public Behaviour {
public:
    ~AudioListener() override;

    // The listener in use, or null.
    static AudioListener* active();

    glm::vec3 position() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
