/*
 * Maps play modes and play types to string literals, which live as long as the program and must
 * not be freed.
 */
#include "foundation/types/enum_names.h"

const char* ToString(PLAY_MODE mode) {
    switch (mode) {
        // The name drops the underscore that the macro NULL forces on the enumerator.
        case PLAY_MODE::NULL_:
            return "NULL";
        case PLAY_MODE::DEFAULT:
            return "DEFAULT";
        case PLAY_MODE::TRAINING:
            return "TRAINING";
        case PLAY_MODE::AI:
            return "AI";
        case PLAY_MODE::TIMELIMIT:
            return "TIMELIMIT";
        case PLAY_MODE::CUSTOM_DEFAULT:
            return "CUSTOM_DEFAULT";
        case PLAY_MODE::TEAM_POINT:
            return "TEAM_POINT";
    }
    // Reached by a number without an enumerator, such as 7 cast to PLAY_MODE.
    return "UNKNOWN";
}

const char* ToString(PLAY_TYPE type) {
    switch (type) {
        case PLAY_TYPE::HUMAN:
            return "HUMAN";
        case PLAY_TYPE::ZOMBIE:
            return "ZOMBIE";
    }
    return "UNKNOWN";
}
