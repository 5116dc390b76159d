/*
 * Walks children in order; a null child is skipped by Selector but fails Sequence.
 */
#include "world/behavior_tree.h"

bool Selector::Run() {
    for (const auto& child : children)
        if (child && child->Run()) return true;
    return false;
}

bool Sequence::Run() {
    for (const auto& child : children)
        if (!child || !child->Run()) return false;
    return true;
}
