#pragma once
// A template named by a design record ("Prefab/Weapon/AK", "Prefab/Effect/
// FX_Heal"). Templates are builders that game code registers, possibly after
// the tables load, so the record keeps the path and resolves it on use.

#include <string>

#include "platform/core/resources.h"

class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    // The registered template, or null (an empty path gives null unasked).
    engine::Template* get() const {
        return path_.empty() ? nullptr : engine::Resources::Load<engine::Template>(path_);
    }

private:
    std::string path_;
};
