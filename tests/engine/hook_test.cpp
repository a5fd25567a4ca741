// Hooks: the registry sees each one with its set state, and a scoped
// override puts back what was installed before it, not the default.
#include "engine/core/hook.h"

#include <gtest/gtest.h>

namespace {

using engine::Hook;
using engine::ScopedHook;

TEST(HookTest, AScopedOverrideRestoresTheInstalledFunction) {
    Hook<int()> hook("TestNumber", [] { return 0; });
    hook.Set([] { return 1; });
    {
        ScopedHook outer(hook, [] { return 2; });
        EXPECT_EQ(hook(), 2);
        {
            ScopedHook inner(hook, [] { return 3; });
            EXPECT_EQ(hook(), 3);
        }
        EXPECT_EQ(hook(), 2);
    }
    EXPECT_EQ(hook(), 1);
    EXPECT_TRUE(hook.IsSet());
}

TEST(HookTest, AScopedOverrideOfADefaultLeavesTheDefault) {
    Hook<int()> hook("TestNumber", [] { return 0; });
    {
        ScopedHook scoped(hook, [] { return 5; });
        EXPECT_TRUE(hook.IsSet());
    }
    EXPECT_FALSE(hook.IsSet());
    EXPECT_EQ(hook(), 0);
}

TEST(HookTest, TheRegistryFollowsAHooksLifeAndSetState) {
    EXPECT_EQ(engine::FindRegisteredHook("TestRegistered"), nullptr);
    {
        Hook<void()> hook("TestRegistered", [] {});
        const engine::RegisteredHook* found = engine::FindRegisteredHook("TestRegistered");
        ASSERT_EQ(found, &hook);
        EXPECT_FALSE(found->IsSet());
        hook.Set([] {});
        EXPECT_TRUE(found->IsSet());
        hook.Set(nullptr);  // an empty function is the default again
        EXPECT_FALSE(found->IsSet());
    }
    EXPECT_EQ(engine::FindRegisteredHook("TestRegistered"), nullptr);
}

}  // namespace
