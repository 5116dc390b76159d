/*
 * Drives the slider, the input field, the move stick and the turn pad through injected touches,
 * text and keys, and checks the values, callbacks and axes that come out. Injected input takes
 * effect when a frame is stepped, so each check follows a step or a helper such as Tap. Controls
 * are built on images under one shared canvas and placed relative to the screen centre at (568,
 * 320), which is where the pixel positions in the tests come from.
 */
#include "platform/ui/input_field.h"
#include "platform/ui/move_stick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/turn_pad.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::KeyCode;

class ControlsTest : public uitest::UiTest {
protected:
    // Built by a member initializer, which runs after the base fixture's constructor, so the
    // canvas is there before a test body starts.
    engine::Canvas* canvas = MakeCanvas("C", 0);
};

TEST_F(ControlsTest, SliderFollowsThePointerWithinItsRange) {
    auto* image = MakeImage("Slider", canvas->gameObject(), {0, 0}, {200, 20});
    auto* slider = image->gameObject()->AddComponent<engine::Slider>();
    auto* fill = engine::RectTransform::Of(*GameObject::Create("Fill", image->transform()));
    // With no size of its own, the fill gets its width from the slider's value: a quarter of 200
    // is 50.
    fill->SetSizeDelta({0, 0});
    slider->SetFillRect(fill);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    // Pressing at a quarter, then dragging past the end: held at the maximum.
    glm::vec2 left(568 - 100, 320);
    // The slider is 200 wide and starts at x = 468, so pressing at 518 gives 50 / 200 = 0.25.
    Input::InjectTouchDown(0, left + glm::vec2(50, 0));
    h.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(fill->screenRect().width, 50);
    // 260 / 200 would be 1.3. The finger is also above the 20-high bar by now, but the slider
    // keeps following the touch that pressed it.
    Input::InjectTouchMove(0, left + glm::vec2(260, 30));
    h.Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Input::InjectTouchUp(0);
    h.Step();
    // One call for each change of value; the release adds none.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));

    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    // NaN cannot be clamped or rounded to anything useful, so the old value has to stay.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 4);
    slider->SetInteractable(false);
    // This tap would ask for 10 / 200 of the range, which rounds to 0, so an unchanged 4 shows
    // that it was ignored.
    Tap(left + glm::vec2(10, 0));
    EXPECT_FLOAT_EQ(slider->value(), 4);
}

TEST_F(ControlsTest, InputFieldTakesTypedTextWhileSelected) {
    auto* box = MakeImage("Field", canvas->gameObject(), {0, 0}, {200, 40});
    auto* field = box->gameObject()->AddComponent<engine::InputField>();
    auto* shown = GameObject::Create("Text", box->transform())->AddComponent<engine::Text>();
    auto* hint = GameObject::Create("Hint", box->transform())->AddComponent<engine::Text>();
    field->SetTextComponent(shown);
    field->SetPlaceholder(hint);
    field->SetCharacterLimit(5);
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    Input::InjectText("ignored");  // not focused yet
    h.Step();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());

    Tap(ScreenCentre(field));
    ASSERT_TRUE(field->isFocused());
    // The first character takes three bytes but counts as one towards the limit, so four of the
    // six letters fit. The literal is split because a hex escape would otherwise swallow the
    // letters a to f that follow it.
    Input::InjectText(
        "\xed\x95\x9c"
        "abcdef");  // five characters fit
    h.Step();
    EXPECT_EQ(field->text(),
              "\xed\x95\x9c"
              "abcd");
    EXPECT_EQ(shown->text(), field->text());
    EXPECT_FALSE(hint->enabled());
    Input::InjectKey(KeyCode::Backspace, true);
    Input::InjectKey(KeyCode::Backspace, false);
    // Press and release were injected together, and the release shows one frame after the press.
    // Two steps see both through, and one character is deleted, not one for each frame.
    h.Step(2);
    EXPECT_EQ(field->text(),
              "\xed\x95\x9c"
              "abc");

    Input::InjectKey(KeyCode::Return, true);
    h.Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(ended, std::vector<std::string>{"\xed\x95\x9c"
                                              "abc"});

    field->SetContentType(engine::InputField::ContentType::Password);
    // One star for each of the four characters left, not for each of their six bytes. The display
    // changes at once, without a frame.
    EXPECT_EQ(shown->text(), "****");
    field->SetContentType(engine::InputField::ContentType::IntegerNumber);
    // The letter is dropped, while a minus sign in front is part of a whole number.
    field->SetText("-12x3");
    EXPECT_EQ(field->text(), "-123");
}

TEST_F(ControlsTest, StickAndTurnPadWriteTheirAxes) {
    auto* stickImage = MakeImage("Stick", canvas->gameObject(), {-300, 0}, {200, 200});
    auto* stick = stickImage->gameObject()->AddComponent<engine::MoveStick>();
    auto* knob = MakeRect("Knob", stickImage->gameObject(), {0, 0}, {40, 40});
    stick->SetKnob(knob);
    auto* pad = MakeImage("Pad", canvas->gameObject(), {300, 0}, {400, 400})
                    ->gameObject()
                    ->AddComponent<engine::TurnPad>();
    glm::vec2 stickCentre = ScreenCentre(stick), padCentre = ScreenCentre(pad);

    // The stick's radius is 100, half its width, so 50 pixels to the right make 0.5.
    Input::InjectTouchDown(0, stickCentre + glm::vec2(50, 0));
    Input::InjectTouchDown(1, padCentre);
    h.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_TRUE(pad->isPressed());
    EXPECT_EQ(pad->pressPosition(), padCentre);

    // Past the rim the stick stays on the unit circle; the first pixels of a
    // turn already count (no drag threshold).
    Input::InjectTouchMove(0, stickCentre + glm::vec2(0, -300));
    Input::InjectTouchMove(1, padCentre + glm::vec2(3, 40));
    h.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
    // The knob stops at the radius, although the finger is 300 pixels below the centre.
    EXPECT_FLOAT_EQ(knob->anchoredPosition().y, -100);
    EXPECT_FLOAT_EQ(Input::GetAxis("RotH"), 3.0f);
    h.Step();
    // The turn axis carries the movement of one frame, whereas the stick's axes hold their value
    // for as long as the finger stays.
    EXPECT_FLOAT_EQ(Input::GetAxis("RotH"), 0.0f);  // held still
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);

    // A second finger on the held stick is ignored; lifting the holder centres it.
    Input::InjectTouchDown(2, stickCentre + glm::vec2(90, 0));
    h.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
    Input::InjectTouchUp(0);
    Input::InjectTouchUp(1);
    h.Step();
    EXPECT_EQ(stick->value(), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(pad->isPressed());
}

}  // namespace
