/*
 * Wraps the base engine fixture, whose SetUp runs first and TearDown last, so the simulation is
 * switched on and off while the base set-up stands. Debug messages pass through a sink into one
 * vector, which tests search by substring. The sink captures the fixture itself, so it is removed
 * before the fixture goes away.
 */
#pragma once
// An engine on the simulated phone: device simulation on, every stand-in fresh, debug log captured.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/android/DeviceSim.h"
#include "platform/android/UiThread.h"
#include "platform/engine/Debug.h"
#include "support/EngineFixture.h"

namespace pellora::test {

class PhoneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DeviceSim::Reset();
        DeviceSim::Enable();
        m_LogWasEnabled = Debug::IsLogEnabled();
        Debug::SetLogEnabled(true);
        Debug::SetSink([this](const std::string& level, const std::string& message) {
            log.push_back(level + ": " + message);
        });
    }
    void TearDown() override {
        Debug::SetSink({});
        Debug::SetLogEnabled(m_LogWasEnabled);
        // Comes before the simulation is disabled and reset, so UI work still under way does not
        // meet cleared state.
        UiThread::WaitIdle();
        DeviceSim::Disable();
        DeviceSim::Reset();
        EngineTest::TearDown();
    }
    // Frames of 1/60 s covering `seconds`.
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60 - 1e-6))); }
    bool Logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> log;

private:
    bool m_LogWasEnabled = true;
};

}  // namespace pellora::test
