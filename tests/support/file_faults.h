#pragma once
// Faults injected into the file layer for as long as the object lives, so a
// failing test cannot leave them on for the next one.

#include <utility>

#include "platform/core/files.h"

namespace testsupport {

class FileFaults {
public:
    explicit FileFaults(engine::files::testing::FaultHook hook) {
        engine::files::testing::SetFaultHook(std::move(hook));
    }
    ~FileFaults() { engine::files::testing::SetFaultHook(nullptr); }
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;
};

}  // namespace testsupport
