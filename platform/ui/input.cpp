/*
 * Collects input events in a queue and turns them into a steady picture of each frame. The Inject
 * functions only append through Feed; BeginFrame clears what lasted one frame, then lets Apply
 * work through the queue, and the reading functions look at the result. A finger, button or key
 * can go down or up just once per frame, and events that come too early stay queued. All of it
 * lives in the current engine's State, so both feeding and reading depend on which engine is
 * current.
 */
#include "platform/ui/input.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

constexpr int kButtons = 3;
// Derived from the last enumerator: a key added after DownArrow needs this changed too, or it
// falls outside the key arrays.
constexpr int kKeys = static_cast<int>(KeyCode::DownArrow) + 1;

enum class EventKind {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseMove,
    MouseButton,
    Key,
    Text
};

struct FedEvent {
    EventKind kind = EventKind::Text;
    int id = 0;  // finger, mouse button or key
    glm::vec2 position{0.0f};
    bool down = false;
    std::string text;
};

struct Axis {
    float value = 0.0f;
    // When set, the value counts only while `frame` is the current frame.
    bool frameOnly = false;
    int64_t frame = 0;
};

struct State {
    std::vector<FedEvent> queue;
    std::vector<Touch> touches;
    glm::vec2 mouse{0.0f};
    bool mousePresent = false;
    std::array<bool, kButtons> buttonHeld{}, buttonDown{}, buttonUp{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    std::string text;
    std::map<std::string, Axis, std::less<>> axes;
    // Starts at -1, which matches no frame, so nothing reads as reset at first.
    int64_t resetFrame = -1;
};

// Each engine has its own input (one client's touches, keys and axes).
State& S() {
    return Engine::Current().State<State>();
}

int64_t Frame() {
    return Engine::CurrentOrNull() ? Time::frameCount() : 0;
}
bool IsReset() {
    // Compares frame numbers, so a reset runs out by itself when the next frame starts.
    return S().resetFrame == Frame();
}

void Feed(FedEvent e) {
    // The queue is emptied by BeginFrame, which a frame hook runs, so the hooks must exist once
    // something is fed.
    ui_detail::EnsureFrameHooks();
    S().queue.push_back(std::move(e));
}

Touch* FindTouch(int fingerId) {
    for (auto& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Live(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// Keeps printable text: drops bytes that are not well-formed UTF-8 and
// control characters.
std::string CleanText(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 starts with the bits 110, so 2 bytes. A
        // continuation byte such as 0x80 matches no case and gets 0, which drops it.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xe  ? 3
                     : (c >> 3) == 0x1e ? 4
                                        : 0;
        // Tested before the loop, so a sequence cut off at the end of the text is never read past
        // its end.
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
        if (ok && len == 2) ok = c >= 0xc2;  // no overlong forms
        // Newline and tab are below 0x20 and are dropped as well.
        if (ok && len == 1) ok = c >= 0x20 && c != 0x7f;
        if (!ok) {
            // Skips one byte, not the whole expected length, so good text after a broken sequence
            // survives: in E2 41, E2 is dropped and 41 is kept as "A".
            ++i;
            continue;
        }
        out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

// Applies one event; false when it must wait for the next frame (its finger,
// button or key already changed state in this one).
bool Apply(const FedEvent& e, std::set<int>& lockedFingers, std::set<int>& lockedButtons,
           std::set<int>& lockedKeys) {
    State& s = S();
    auto touchDown = [&](int finger, const glm::vec2& p) {
        if (lockedFingers.count(finger)) return false;
        Touch* t = FindTouch(finger);
        // A second down for a finger that is already down counts as movement and does not restart
        // the touch.
        if (t && Live(*t)) {
            t->deltaPosition += p - t->position;
            t->position = p;
            t->phase = TouchPhase::Moved;
            return true;
        }
        if (t) return false;  // its last frame; a new touch starts next frame
        s.touches.push_back({finger, p, glm::vec2(0.0f), TouchPhase::Began});
        // The lock lets Began be seen for a whole frame. With down, move and up queued together,
        // the down applies now and the other two wait; next frame both apply and the touch shows
        // Ended with the movement in its delta.
        lockedFingers.insert(finger);
        return true;
    };
    auto touchMove = [&](int finger, const glm::vec2& p) {
        if (lockedFingers.count(finger)) return false;
        Touch* t = FindTouch(finger);
        // True means the event is used up; false would keep it in the queue.
        if (!t || !Live(*t)) return true;  // nothing to move
        if (p != t->position) {
            // Several moves in one frame add up: from x = 10 to 13 and then 18 gives 3 + 5 = 8.
            t->deltaPosition += p - t->position;
            t->position = p;
            t->phase = TouchPhase::Moved;
        }
        return true;
    };
    auto touchEnd = [&](int finger, TouchPhase phase) {
        if (lockedFingers.count(finger)) return false;
        Touch* t = FindTouch(finger);
        if (!t || !Live(*t)) return true;
        // Replaces Moved if the finger also moved this frame, but leaves deltaPosition, which
        // EventSystem checks before it releases the pointer.
        t->phase = phase;
        lockedFingers.insert(finger);
        return true;
    };

    switch (e.kind) {
        case EventKind::TouchDown:
            return touchDown(e.id, e.position);
        case EventKind::TouchMove:
            return touchMove(e.id, e.position);
        case EventKind::TouchUp:
            return touchEnd(e.id, TouchPhase::Ended);
        case EventKind::TouchCancel:
            return touchEnd(e.id, TouchPhase::Canceled);
        case EventKind::MouseMove:
            // While the left button is held, the touch moves first. If that has to wait, the mouse
            // position waits too, so the two stay together.
            if (s.buttonHeld[0] && !touchMove(kMousePointerId, e.position)) return false;
            s.mouse = e.position;
            s.mousePresent = true;
            return true;
        case EventKind::MouseButton: {
            int b = e.id;
            if (b < 0 || b >= kButtons) return true;
            // A locked button waits, whatever its state; a repeat of the current state on an
            // unlocked one is dropped.
            if (lockedButtons.count(b) || e.down == s.buttonHeld[b]) return !lockedButtons.count(b);
            // The touch goes first, so if it has to wait, nothing about the button has changed yet
            // and the event can be tried again whole.
            if (b == 0) {
                bool ok = e.down ? touchDown(kMousePointerId, s.mouse)
                                 : touchEnd(kMousePointerId, TouchPhase::Ended);
                if (!ok) return false;
            }
            s.buttonHeld[b] = e.down;
            (e.down ? s.buttonDown : s.buttonUp)[b] = true;
            s.mousePresent = true;
            lockedButtons.insert(b);
            return true;
        }
        case EventKind::Key: {
            int k = e.id;
            // Must come before the repeat test. With down, up and down queued, the up waits, and
            // the second down would otherwise look like a repeat and be lost.
            if (lockedKeys.count(k)) return false;
            if (e.down == s.keyHeld[k]) return true;
            s.keyHeld[k] = e.down;
            (e.down ? s.keyDown : s.keyUp)[k] = true;
            lockedKeys.insert(k);
            return true;
        }
        case EventKind::Text:
            // Text takes no lock, so everything typed arrives in one frame even when key events
            // fed before it are still waiting.
            s.text += e.text;
            return true;
    }
    return true;
}

}  // namespace

void Input::BeginFrame() {
    State& s = S();
    // Ended and cancelled touches have had their one visible frame. They go before the queue is
    // applied, so the same finger can go down again in this frame.
    std::erase_if(s.touches, [](const Touch& t) { return !Live(t); });
    for (auto& t : s.touches) {
        // A finger that stays down counts as still until a move event in the queue says otherwise.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    s.buttonDown = {};
    s.buttonUp = {};
    s.keyDown = {};
    s.keyUp = {};
    s.text.clear();

    // The locks are local, so they last for this frame only.
    std::set<int> fingers, buttons, keys;
    std::vector<FedEvent> waiting;
    auto queue = std::move(s.queue);
    s.queue.clear();
    // An event waits when its finger, button or key already changed in this
    // frame; that finger, button or key stays locked, so its later events wait
    // behind it and the order is kept.
    for (auto& e : queue)
        if (!Apply(e, fingers, buttons, keys)) waiting.push_back(std::move(e));
    s.queue = std::move(waiting);
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // Refers to the live list, whose contents change at the next BeginFrame; copy it to keep a
    // frame's touches.
    return S().touches;
}

glm::vec2 Input::mousePosition() {
    return S().mouse;
}
bool Input::mousePresent() {
    return S().mousePresent;
}

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && !IsReset() && S().buttonHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && !IsReset() && S().buttonDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && !IsReset() && S().buttonUp[b];
}

bool Input::GetKey(KeyCode k) {
    return !IsReset() && S().keyHeld[static_cast<size_t>(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return !IsReset() && S().keyDown[static_cast<size_t>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return !IsReset() && S().keyUp[static_cast<size_t>(k)];
}

const std::string& Input::inputString() {
    return S().text;
}

float Input::GetAxis(std::string_view name) {
    if (IsReset()) return 0.0f;
    auto& axes = S().axes;
    auto it = axes.find(name);
    if (it == axes.end()) return 0.0f;
    const Axis& a = it->second;
    // A value set for one frame is not erased afterwards; its old stamp makes it read 0.
    if (a.frameOnly && a.frame != Frame()) return 0.0f;
    return a.value;
}

void Input::SetAxis(std::string_view name, float value) {
    auto& axes = S().axes;
    auto it = axes.find(name);
    if (it == axes.end()) it = axes.emplace(std::string(name), Axis{}).first;
    // Also clears frameOnly, so a plain set after SetAxisForFrame makes the axis lasting again.
    it->second = {value, false, Frame()};
}

void Input::SetAxisForFrame(std::string_view name, float value) {
    SetAxis(name, value);
    // Has to follow SetAxis, which clears the flag and makes sure the entry exists, so this lookup
    // finds it.
    S().axes.find(name)->second.frameOnly = true;
}

void Input::ResetInputAxes() {
    // Held keys, buttons and axis values are kept and read normally again next frame. An axis set
    // later in this same frame still reads 0 until then.
    S().resetFrame = Frame();
}

namespace {
FedEvent Event(EventKind kind, int id, const glm::vec2& position = glm::vec2(0.0f),
               bool down = false) {
    FedEvent e;
    e.kind = kind;
    e.id = id;
    e.position = position;
    e.down = down;
    return e;
}
}  // namespace

void Input::InjectTouchDown(int fingerId, const glm::vec2& p) {
    Feed(Event(EventKind::TouchDown, fingerId, p));
}
void Input::InjectTouchMove(int fingerId, const glm::vec2& p) {
    Feed(Event(EventKind::TouchMove, fingerId, p));
}
void Input::InjectTouchUp(int fingerId) {
    Feed(Event(EventKind::TouchUp, fingerId));
}
void Input::InjectTouchCancel(int fingerId) {
    Feed(Event(EventKind::TouchCancel, fingerId));
}
void Input::InjectTap(const glm::vec2& p, int fingerId) {
    InjectTouchDown(fingerId, p);
    // Queued right behind the down, it is held back one frame by the finger's lock.
    InjectTouchUp(fingerId);
}
void Input::InjectMouseMove(const glm::vec2& p) {
    Feed(Event(EventKind::MouseMove, 0, p));
}
void Input::InjectMouseButton(int button, bool down) {
    // Carries no position: a left press starts its touch at the last mouse position applied, so
    // feed the move before the press.
    Feed(Event(EventKind::MouseButton, button, {}, down));
}
void Input::InjectKey(KeyCode key, bool down) {
    Feed(Event(EventKind::Key, static_cast<int>(key), {}, down));
}
void Input::InjectText(std::string_view utf8) {
    FedEvent e = Event(EventKind::Text, 0);
    // Cleaned on the way in, so the text that Apply appends needs no further checks for control
    // characters.
    e.text = CleanText(utf8);
    Feed(std::move(e));
}

}  // namespace engine
