// A held input capture hides every press from Input, and what the capture's last press left down
// stays hidden until it is released.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputCapture.h"
#include "platform/input/InputState.h"
#include "support/EngineFixture.h"

namespace pellora {
namespace {

class InputCaptureTest : public test::EngineTest {
protected:
    InputState& state = InputState::Get();
    int overlay = 0, other = 0;  // holder tags

    static void NextFrame() { InputState::Get().BeginFrame(); }
    // Everything Input reports about the pointer, the space key and the touches.
    static bool AnythingSeen() {
        return Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || Input::GetMouseButton(0) ||
               Input::GetKeyDown(SDLK_SPACE) || Input::GetKeyUp(SDLK_SPACE) || Input::GetKey(SDLK_SPACE) ||
               Input::touchCount() > 0;
    }
    void PressAll() {
        state.PressButton(0);
        state.PressKey(SDLK_SPACE);
        state.TouchDown(3, {10, 10});
    }
    void ReleaseAll() {
        state.ReleaseButton(0);
        state.ReleaseKey(SDLK_SPACE);
        state.TouchUp(3, {10, 10});
    }
};

TEST_F(InputCaptureTest, WhileAnyoneHoldsItInputReportsNothingButTheRawStateStaysReadable) {
    InputCapture::Acquire(&overlay);
    InputCapture::Acquire(&other);
    InputCapture::Acquire(&overlay);  // twice is once
    PressAll();
    EXPECT_FALSE(AnythingSeen());
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_TRUE(state.ButtonDown(0));
    EXPECT_TRUE(state.KeyDown(SDLK_SPACE));
    EXPECT_EQ(state.touches().size(), 1u);

    InputCapture::Release(&overlay);
    EXPECT_TRUE(InputCapture::active()) << "the other holder still has it";
    NextFrame();
    ReleaseAll();
    EXPECT_FALSE(AnythingSeen());
    EXPECT_TRUE(state.ButtonUp(0));

    InputCapture::Release(&other);
    EXPECT_FALSE(InputCapture::active());
    NextFrame();
    PressAll();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(SDLK_SPACE));
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputCaptureTest, WhatIsDownWhenTheCaptureEndsIsNotSeenUntilItIsPressedAgain) {
    state.PressButton(1);  // held from before the capture
    NextFrame();
    InputCapture::Acquire(&overlay);
    PressAll();  // the press that ends the capture (a close button)
    InputCapture::Release(&overlay);
    EXPECT_FALSE(AnythingSeen()) << "not even in the frame the capture ends";
    EXPECT_FALSE(Input::GetMouseButton(1));

    NextFrame();
    ReleaseAll();
    state.ReleaseButton(1);
    EXPECT_FALSE(AnythingSeen()) << "nor their releases";
    EXPECT_FALSE(Input::GetMouseButtonUp(1));

    NextFrame();
    EXPECT_FALSE(AnythingSeen());
    PressAll();
    state.PressButton(2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_TRUE(Input::GetKeyDown(SDLK_SPACE));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    NextFrame();
    ReleaseAll();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(SDLK_SPACE));
}

}  // namespace
}  // namespace pellora
