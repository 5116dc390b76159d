/*
 * Gives each interface test its own engine harness with one event system object in it. The
 * builders nest: MakeButton goes through MakeImage to MakeRect, so a button's RectTransform, Image
 * and Button sit on one game object. A test lays out its tree under a canvas, takes a screen point
 * from ScreenCentre and hands it to Tap or Swipe, which inject touches and then step the harness.
 */
#pragma once
// A headless engine with an event system, and builders for small interface
// trees, for the interface tests.

#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/engine_harness.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the harness already exists when the event system
    // object is created.
    UiTest() {
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* go = engine::GameObject::Create(name);
        engine::RectTransform::Of(*go);
        auto* c = go->AddComponent<engine::Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    // A rectangle centred at a canvas point (canvas units from its centre).
    engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent,
                                    glm::vec2 centre, glm::vec2 size) {
        auto* go = engine::GameObject::Create(name, parent->transform());
        auto* rt = engine::RectTransform::Of(*go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt;
    }

    engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, glm::vec2 centre,
                             glm::vec2 size = {100, 40}) {
        return MakeRect(name, parent, centre, size)->gameObject()->AddComponent<engine::Image>();
    }

    engine::Button* MakeButton(const std::string& name, engine::GameObject* parent,
                               glm::vec2 centre, glm::vec2 size = {100, 40}) {
        auto* image = MakeImage(name, parent, centre, size);
        return image->gameObject()->AddComponent<engine::Button>();
    }

    // The component's object must carry a RectTransform, as everything the Make functions build
    // does.
    static glm::vec2 ScreenCentre(const engine::Component* c) {
        return c->gameObject()->GetComponent<engine::RectTransform>()->screenRect().center();
    }

    // Both frames have run by the time this returns, so a test can check the outcome of the tap on
    // its next line.
    void Tap(glm::vec2 at, int finger = 0) {
        engine::Input::InjectTap(at, finger);
        h.Step(2);
    }

    // Down at `from`, one move to `to`, up; a frame for each.
    void Swipe(glm::vec2 from, glm::vec2 to, int finger = 0) {
        engine::Input::InjectTouchDown(finger, from);
        h.Step();
        engine::Input::InjectTouchMove(finger, to);
        h.Step();
        engine::Input::InjectTouchUp(finger);
        h.Step();
    }

    testsupport::EngineHarness h;
    engine::EventSystem* events = nullptr;
};

}  // namespace uitest
