#include "online/callback_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CallbackList, HandlersMayLeaveWhileTheListIsRun) {
    CallbackList<int> list;
    std::vector<std::string> calls;
    CallbackList<int>::Token self = 0, other = 0, late = 0;
    self = list.Add([&](int v) {
        calls.push_back("self " + std::to_string(v));
        list.Remove(self);  // the usual one-shot handler
    });
    list.Add([&](int) {
        calls.push_back("second");
        list.Remove(other);  // a later member taken out by an earlier one
        late = list.Add([&](int) { calls.push_back("late"); });
    });
    other = list.Add([&](int) { calls.push_back("other"); });

    list.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 7", "second"}));
    calls.clear();
    list.Invoke(8);  // the member added during the first call runs from now on
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
    EXPECT_TRUE(list.Contains(late));
    EXPECT_FALSE(list.Remove(self));
    EXPECT_NE(late, 0u);
}

}  // namespace
