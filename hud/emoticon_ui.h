#pragma once
// Emoticons in a match: the picker of the mounted emoticons (a cell per
// mounted slot that has a record), the cell that sends one (also the emoji
// slot of the result and revive screens), and the bubble over a character.
//
// A bubble shows for 2 seconds; a newer emoticon on the same character
// replaces it and shows 2 seconds from its own arrival.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"

struct EmoticonData;

class IngameEmoticonListUI : public engine::Behaviour {
public:
    static constexpr const char* CELL_PATH = "UI/IngameEmoticonCellUI";

    static IngameEmoticonListUI* Current();
    // The cells made, in slot order.
    const std::vector<engine::GameObject*>& cells() const { return _cells; }

    void Awake() override;
    // Builds the list once, from the profile's mounted slots.
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::EngineLocal<engine::Ref<IngameEmoticonListUI>> _instace;
    engine::Ref<engine::ScrollRect> _scroll;
    std::vector<engine::GameObject*> _cells;
};

class IngameEmoticonCellUI : public engine::Behaviour {
public:
    engine::Ref<engine::Image> _icon;

    // Stores the record; the image shows its icon when both exist.
    void Initialize(const EmoticonData* data);
    // Button handler: sends the emoticon to every client ("RpcEmoticon").
    void Select();
    const EmoticonData* GetData() const { return _data; }

private:
    const EmoticonData* _data = nullptr;
};

class IngameEmoticonUI : public engine::Behaviour {
public:
    static constexpr const char* PATH = "UI/IngameEmoticonUI";
    static constexpr float SHOW_TIME = 2.0f;
    // Above the character's root, times its body's vertical scale.
    static constexpr float HEIGHT = 1.8f;

    engine::Ref<engine::Image> _icon;

    // Shows the emoticon's icon; without a picture or a record the bubble
    // switches itself off.
    void Initialize(int emoticonId);

    // A pooled bubble over `character` (its body's vertical scale sets the
    // height), replacing the bubble `shown` holds; released after SHOW_TIME.
    // Answers the new bubble (null when none shows).
    static engine::GameObject* ShowOver(engine::GameObject& character, float bodyScaleY,
                                        int emoticonId, engine::Ref<engine::GameObject>& shown);
};
