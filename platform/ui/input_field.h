#pragma once
// A one-line text entry. Pressing it selects it, and while it is selected
// (focused) it takes the typed text each frame: Backspace removes the last
// character, Return ends the edit and deselects it. The text is shown in its
// text component (stars for passwords) and the placeholder is shown while
// the text is empty. Characters the content type does not allow, and those
// past the character limit, are dropped.

#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/signal.h"
#include "platform/ui/text.h"

namespace engine {

class InputField final : public Selectable, public IUpdateSelectedHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, Password };

    const std::string& text() const { return text_; }
    // Applies the content type and the limit; raises onValueChanged when the
    // text changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    // Characters (not bytes); 0 for no limit.
    int characterLimit() const { return limit_; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType t);

    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);

    bool isFocused() const { return focused_; }

    Signal<const std::string&> onValueChanged;
    // The edit ended (Return, or the field lost its selection).
    Signal<const std::string&> onEndEdit;

    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    void OnDisable() override;

private:
    void Set(std::string_view text, bool notify);
    std::string Filter(std::string_view text, size_t room) const;
    void Show();
    void EndEdit();

    std::string text_;
    int limit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

}  // namespace engine
