/*
 * Looks attributes up in a single forward walk that is shared by successive Find calls. A name is
 * sought first among the attributes already passed, then from next_ onward, and Reset must be
 * called before moving to another element.
 */
#include "foundation/util/attribute_cursor.h"

namespace xmltext {

void AttributeCursor::Reset(pugi::xml_node element) {
    element_ = element;
    next_ = element.first_attribute();
    plain_ = false;
    count_ = 0;
    bits_ = 0;
}

pugi::xml_attribute AttributeCursor::Find(const char* name) {
    if (plain_) return element_.attribute(name);
    const uint32_t key = KeyOf(name);
    // A copy before next_ is the first copy.
    if (bits_ & BitOf(key)) {
        // Different keys can share a bit, so a set bit only makes the search worthwhile. Going
        // from index 0 keeps document order.
        for (int i = 0; i < count_; ++i)
            if (keys_[i] == key) {
                pugi::xml_attribute passed(passed_[i]);
                if (SameName(passed.name(), name)) return passed;
            }
    }
    // Otherwise the first copy is the next one the walk meets.
    for (pugi::xml_attribute a = next_; Identity(a) != nullptr; a = a.next_attribute()) {
        // Meeting a 33rd attribute switches the cursor to plain lookups until the next Reset.
        if (count_ == kRemembered) {
            plain_ = true;
            return element_.attribute(name);
        }
        const char* seen = a.name();
        const uint32_t seenKey = KeyOf(seen);
        // Recorded before the comparison, so the attribute found can be asked for again.
        keys_[count_] = seenKey;
        passed_[count_] = static_cast<pugi::xml_attribute_struct*>(Identity(a));
        ++count_;
        bits_ |= BitOf(seenKey);
        if (seenKey == key && SameName(seen, name)) {
            next_ = a.next_attribute();
            return a;
        }
    }
    next_ = pugi::xml_attribute();
    return next_;
}

}  // namespace xmltext
