#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/static_reset.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"

namespace engine::ui_detail {
namespace {

Engine* g_hooked = nullptr;

void ResetStatics() {
    g_hooked = nullptr;
    Canvases().clear();
    EventSystems().clear();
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

}  // namespace

std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> all;
    return all;
}

std::vector<EventSystem*>& EventSystems() {
    static std::vector<EventSystem*> all;
    return all;
}

void EnsureFrameHooks() {
    Engine* e = Engine::CurrentOrNull();
    if (!e || e == g_hooked) return;
    g_hooked = e;
    StaticReset::Register(&ResetStatics);
    e->AddHook(FramePhase::Input, &InputPhase);
    e->AddHook(FramePhase::Render, &UpdateCanvases);
}

void UpdateCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvases())
        if (c->gameObject()->activeInHierarchy() && c->isRootCanvas()) roots.push_back(c);
    std::vector<GameObject*> objects;
    for (Canvas* c : roots) {
        c->ApplyScreenPlacement();
        CollectActive(*c->transform(), objects);
    }
    // Sizes bottom-up (a list's cells before the list), then placement top-down.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        for (ContentSizeFitter* f : (*it)->GetComponents<ContentSizeFitter>())
            if (f->enabled()) f->Fit();
    for (GameObject* go : objects)
        for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
            if (g->enabled()) g->Arrange();
    for (GameObject* go : objects)
        for (ScrollRect* s : go->GetComponents<ScrollRect>())
            if (s->isActiveAndEnabled()) s->KeepContentInBounds();
}

}  // namespace engine::ui_detail
