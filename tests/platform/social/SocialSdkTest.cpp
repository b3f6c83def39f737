/*
 * Checks how start-up is reported: Init returns before the work is done, and a later frame runs
 * the completion callback once, even after a failure. Completion therefore does not mean success;
 * IsInitialized tells the two apart.
 */
#include <gtest/gtest.h>

#include "platform/android/PhoneFixture.h"
#include "platform/social/SocialSdk.h"

namespace pellora::test {

using SocialSdkTest = PhoneTest;

TEST_F(SocialSdkTest, InitialisationCompletesAtTheNextFrameAndEnablesActivation) {
    int completed = 0;
    SocialSdk::ActivateApp();  // ignored before initialisation
    SocialSdk::Init([&] { ++completed; }, [](bool) {});
    EXPECT_FALSE(SocialSdk::IsInitialized());
    Frames(1);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(completed, 1);
    SocialSdk::ActivateApp();
    EXPECT_EQ(SocialSdk::activations(), 1);
}

TEST_F(SocialSdkTest, AFailedInitialisationStillCompletesAndTheVisibilityCallbackIsPassedOn) {
    bool shown = true;
    int completed = 0;
    SocialSdk::FailInit();
    SocialSdk::Init([&] { ++completed; }, [&](bool isGameShown) { shown = isGameShown; });
    // The second frame would expose a completion that ran twice.
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    SocialSdk::SimulateVisibility(false);
    EXPECT_FALSE(shown);
}

}  // namespace pellora::test
