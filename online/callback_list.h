#pragma once
// A list of callbacks that members join and leave by token, for class-wide
// result events several callers subscribe to.
//
// Invoke calls the members present when it began, in the order they joined.
// A member that leaves during the call (itself, from inside its own call, or
// removed by another member) is not called after it left; a member that
// joins during the call is called from the next Invoke on. So a handler may
// unsubscribe itself while being run.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <typename... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;
    // Never 0, so 0 can stand for "not subscribed".
    using Token = uint64_t;

    Token Add(Fn fn) {
        Token token = ++_lastToken;
        _entries.push_back(Entry{token, std::move(fn)});
        return token;
    }

    // True when the token was a member.
    bool Remove(Token token) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->token == token) {
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& entry : snapshot)
            if (Contains(entry.token) && entry.fn) entry.fn(args...);
    }

    bool Contains(Token token) const {
        for (const Entry& entry : _entries)
            if (entry.token == token) return true;
        return false;
    }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        Token token;
        Fn fn;
    };
    std::vector<Entry> _entries;
    Token _lastToken = 0;
};
