/*
 * Keeps one line of UTF-8 text and edits it from per-frame keyboard input. New text, whether set
 * by code or typed, goes through the same filter for content type and character limit, then out to
 * the display and the change signal. Selection turns focus on only when the field is interactable,
 * and frame updates do nothing without focus. Return, deselection, disabling and loss of
 * interactability end the edit through one shared path.
 */
#include "platform/ui/input_field.h"

#include <cctype>

#include "platform/core/game_object.h"

#include "platform/ui/event_system.h"
#include "platform/ui/input.h"

namespace engine {
namespace {

// Byte length of the UTF-8 sequence starting with c (text reaching a field
// is already well-formed, see Input::InjectText).
size_t SequenceLength(unsigned char c) {
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4 is
    // 0xE, so 3.
    return c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : 4;
}

size_t CountChars(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

void PopChar(std::string& s) {
    size_t i = s.size();
    while (i > 0) {
        --i;
        // Continuation bytes have top bits 10, so the loop steps back over them to the lead byte:
        // for C3 A9 it passes A9, stops at C3 and both go. An empty string stays empty.
        if ((static_cast<unsigned char>(s[i]) >> 6) != 0x2) break;
    }
    s.erase(i);
}

}  // namespace

std::string InputField::Filter(std::string_view in, size_t room) const {
    std::string out;
    size_t taken = 0;
    for (size_t i = 0; i < in.size() && taken < room;) {
        // The length is cut to the bytes left, so a sequence broken off at the end cannot read
        // past the view.
        size_t len = std::min(SequenceLength(static_cast<unsigned char>(in[i])), in.size() - i);
        std::string_view ch = in.substr(i, len);
        i += len;
        bool ascii = len == 1;
        auto c = static_cast<unsigned char>(ch[0]);
        if (ascii && (c < 0x20 || c == 0x7f)) continue;
        switch (contentType_) {
            case ContentType::IntegerNumber:
                // A minus sign is taken only as the very first character, which needs both the
                // stored text and this output to be empty.
                if (!ascii || !(std::isdigit(c) || (c == '-' && text_.empty() && out.empty())))
                    continue;
                break;
            case ContentType::Alphanumeric:
                if (!ascii || !std::isalnum(c)) continue;
                break;
            case ContentType::Standard:
            case ContentType::Password:
                break;
        }
        out += ch;
        ++taken;
    }
    return out;
}

void InputField::Set(std::string_view text, bool notify) {
    std::string old = std::move(text_);
    // Filter looks at text_ to decide on a leading minus, so the old text must be gone before the
    // call.
    text_.clear();
    // Without a limit the byte count serves as room, since a string never has more characters than
    // bytes.
    size_t room = limit_ > 0 ? static_cast<size_t>(limit_) : text.size();
    text_ = Filter(text, room);
    Show();
    if (notify && text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) {
    Set(text, true);
}
void InputField::SetTextWithoutNotify(std::string_view text) {
    Set(text, false);
}

void InputField::SetCharacterLimit(int limit) {
    limit_ = limit < 0 ? 0 : limit;
    // A copy is passed because Set empties text_ before it reads its argument.
    Set(std::string(text_), true);
}

void InputField::SetContentType(ContentType t) {
    contentType_ = t;
    Set(std::string(text_), true);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    Show();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    Show();
}

void InputField::Show() {
    if (Text* t = textComponent_.get()) {
        if (contentType_ == ContentType::Password)
            t->SetText(std::string(CountChars(text_), '*'));
        else
            t->SetText(text_);
    }
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    focused_ = IsInteractable();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    EndEdit();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

void InputField::EndEdit() {
    // Clearing focused_ before the signal means one edit raises onEndEdit once, even if a
    // deselection follows Return.
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    if (!IsInteractable()) {
        EndEdit();
        return;
    }
    std::string next = text_;
    // Backspace comes before the room is worked out, so in a full field with limit 5 it leaves 4
    // characters and room for one typed in the same frame.
    if (Input::GetKeyDown(KeyCode::Backspace)) PopChar(next);
    size_t have = CountChars(next);
    size_t room =
        limit_ > 0 ? (have < static_cast<size_t>(limit_) ? static_cast<size_t>(limit_) - have : 0)
                   : Input::inputString().size();
    next += Filter(Input::inputString(), room);
    if (next != text_) {
        text_ = std::move(next);
        Show();
        onValueChanged.Invoke(text_);
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        EndEdit();
        // An onEndEdit handler may have selected something else by now; the selection is cleared
        // only if it is still this object.
        if (EventSystem* es = EventSystem::current();
            es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
}

}  // namespace engine
