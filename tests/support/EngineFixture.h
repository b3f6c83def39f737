#pragma once
// A fresh engine per test, on a fixture assets folder, with a manual clock (Step(1/60) per frame).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace pellora::test {

inline std::filesystem::path FixtureDir(const std::string& name) { return std::filesystem::path(PELLORA_TEST_FIXTURES) / name; }

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(const std::string& fixture = "engine") : m_Fixture(fixture) {}
    void SetUp() override { engine = std::make_unique<Engine>(Engine::Options{FixtureDir(m_Fixture), 1234}); }
    void TearDown() override { engine.reset(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Step(1.0 / 60.0);
    }

    std::unique_ptr<Engine> engine;

private:
    std::string m_Fixture;
};

}  // namespace pellora::test
