#pragma once
// An air drop or a chicken box falling onto the map. So far: its kind; the
// fall, the countdown and the contents join with the field-object
// subsystem.

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"

class DropBox : public engine::Behaviour {
public:
    // Set by its template.
    DROPBOX_TYPE _type = DROPBOX_TYPE::NONE;

    DROPBOX_TYPE GetDropBoxType() const { return _type; }
};
