#pragma once
// The player's options (music, effects, graphics, push switches and the touch
// sensitivity) and the layout of the movable in-match controls (an offset and
// a size per CHANGEABLE_UI), stored together in "opt.dat" in the save folder.
// All state is static, so the getters answer with the defaults even before
// Initialize.
//
// A damaged file applies nothing (the values stay as they were, an error line
// says why), and loaded values are kept within what the options screen and
// the layout editor can produce, so a bad file cannot make the controls
// unusable.

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/types/game_enums.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"

class OptionManager : public engine::Behaviour {
public:
    static constexpr const char* kFileName = "opt.dat";
    // Bounds of loaded values: the sensitivity slider's range, the layout
    // editor's size range, and a control moved at most a whole screen away.
    // Offsets are screen pixels, so the bound is the largest screen we run
    // on: the scenes cap the height at 720 lines, and the widest screen is a
    // 32:9 desktop monitor, 2560 x 720 after the cap. A layout dragged on any
    // narrower screen (the 1136 x 640 reference, a 21:9 phone) loads as saved.
    static constexpr float kMinSize = 0.5f;
    static constexpr float kMaxSize = 1.5f;
    static constexpr float kMaxScreenLines = 720.0f;
    static constexpr float kMaxOffsetX = kMaxScreenLines * 32.0f / 9.0f;
    static constexpr float kMaxOffsetY = kMaxScreenLines;

    static void Initialize();
    static void Load();
    static void Save();

    static void EnableBGM(bool on);
    static bool GetEnableBGM() { return _enableBGM; }
    static void EnableEffect(bool on);
    static bool GetEnableEffect() { return _enableEffect; }
    static void EnableGraphic(bool on);
    static bool GetEnableGraphic() { return _enableGraphic; }
    static void EnablePush(bool on);
    static bool GetEnablePush() { return _enablePush; }
    static void SetTouchSensitivity(float value, bool save);
    static float GetTouchSensitivity() { return _touchSensitivity; }

    static void SetOffset(CHANGEABLE_UI type, float x, float y, float z);
    static glm::vec3 GetOffset(CHANGEABLE_UI type);
    static void SetSize(CHANGEABLE_UI type, float x, float y, float z);
    static glm::vec3 GetSize(CHANGEABLE_UI type);

    // The file's text for the current values.
    static std::string ToText();

private:
    using Layout = std::vector<std::pair<CHANGEABLE_UI, glm::vec3>>;  // in first-stored order
    static void Store(Layout& layout, CHANGEABLE_UI type, const glm::vec3& v);

    static inline engine::EngineLocal<engine::Ref<OptionManager>> _instance;
    static inline engine::EngineLocal<bool> _enableBGM{true};
    static inline engine::EngineLocal<bool> _enableEffect{true};
    static inline engine::EngineLocal<bool> _enableGraphic{true};
    static inline engine::EngineLocal<bool> _enablePush{true};
    static inline engine::EngineLocal<float> _touchSensitivity{0.5f};
    static inline engine::EngineLocal<Layout> _offset;
    static inline engine::EngineLocal<Layout> _size;
};
