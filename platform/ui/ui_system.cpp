#include "platform/ui/ui_system.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"

namespace engine::ui_detail {
namespace {

// What the last canvas pass saw.
struct LastPass {
    bool dirty = true;
    uint64_t version = 0;  // Transform::CurrentVersion() as it began
    std::vector<Canvas*> roots;
    glm::vec2 screen{0.0f};
};

LastPass& Last();

bool ChangedSince(const Transform& t, uint64_t version) {
    if (t.version() > version) return true;
    for (Transform* c : t.children())
        if (c->gameObject()->activeInHierarchy() && ChangedSince(*c, version)) return true;
    return false;
}

// Whether the pass can be left out: nothing it reads changed since the last.
bool Unchanged(const std::vector<Canvas*>& roots, const glm::vec2& screen) {
    const LastPass& last = Last();
    if (last.dirty || roots != last.roots || screen != last.screen) return false;
    for (Canvas* c : roots) {
        // Above a root canvas only its screen placement depends on anything.
        for (Transform* p = c->transform()->parent(); p; p = p->parent())
            if (p->version() > last.version) return false;
        if (ChangedSince(*c->transform(), last.version)) return false;
    }
    return true;
}

void CollectActive(Transform& t, std::vector<GameObject*>& out) {
    if (!t.gameObject()->activeInHierarchy()) return;
    out.push_back(t.gameObject());
    for (Transform* c : t.children()) CollectActive(*c, out);
}

void InputPhase() {
    Input::BeginFrame();
    UpdateCanvases();
    if (EventSystem* es = EventSystem::current()) es->Process();
}

struct UiLists {
    std::vector<Canvas*> canvases;
    std::vector<EventSystem*> eventSystems;
    LastPass last;
};

LastPass& Last() {
    return Engine::Current().State<UiLists>().last;
}

// Made once per engine, by the first use of the interface or the input.
struct UiFrameHooks {
    explicit UiFrameHooks(Engine& e) {
        e.AddHook(FramePhase::Input, &InputPhase);
        e.AddHook(FramePhase::Render, [] { UpdateCanvases(); });
    }
};

}  // namespace

std::vector<Canvas*>& Canvases() {
    return Engine::Current().State<UiLists>().canvases;
}

std::vector<EventSystem*>& EventSystems() {
    return Engine::Current().State<UiLists>().eventSystems;
}

void EnsureFrameHooks() {
    if (Engine* e = Engine::CurrentOrNull()) e->State<UiFrameHooks>();
}

void MarkLayoutDirty() {
    Last().dirty = true;
}

void UpdateCanvases(bool force) {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvases())
        if (c->gameObject()->activeInHierarchy() && c->isRootCanvas()) roots.push_back(c);
    glm::vec2 screen = Screen::size();
    if (!force && Unchanged(roots, screen)) return;
    // Changes the pass makes itself count for the next one.
    Last().dirty = false;
    Last().version = Transform::CurrentVersion();
    Last().roots = roots;
    Last().screen = screen;
    // Every active object under a root canvas, by its place in a depth-first walk.
    std::vector<GameObject*> walk;
    for (Canvas* c : roots) {
        c->ApplyScreenPlacement();
        CollectActive(*c->transform(), walk);
    }
    std::vector<std::pair<const GameObject*, int>> place;
    place.reserve(walk.size());
    for (size_t i = 0; i < walk.size(); ++i) place.emplace_back(walk[i], static_cast<int>(i));
    std::sort(place.begin(), place.end());
    auto placeOf = [&](const GameObject* go) {
        auto it =
            std::lower_bound(place.begin(), place.end(), std::pair<const GameObject*, int>(go, -1));
        return it != place.end() && it->first == go ? it->second : -1;
    };
    // Live components under the canvases, in walk order.
    auto inWalkOrder = [&](const auto& live) {
        using T = std::remove_pointer_t<typename std::decay_t<decltype(live)>::value_type>;
        std::vector<std::pair<int, T*>> out;
        for (T* c : live)
            if (c->enabled())
                if (int at = placeOf(c->gameObject()); at >= 0) out.emplace_back(at, c);
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    };
    // Sizes bottom-up (a list's cells before the list), then placement top-down.
    auto fitters = inWalkOrder(Live<ContentSizeFitter>());
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) it->second->Fit();
    for (auto& [at, g] : inWalkOrder(Live<LayoutGroup>())) g->Arrange();
    for (auto& [at, s] : inWalkOrder(Live<ScrollRect>())) s->KeepContentInBounds();
}

}  // namespace engine::ui_detail
