// GLTest: the base fixture of every *_gltest.cpp suite.
//
// The first test of a process brings the GL environment up once (a window on
// the display that test.sh starts, with an OpenGL context made current and
// GLEW loaded) and keeps it until the process ends; every later test reuses
// it. A test fails in SetUp when no context can be made (no DISPLAY, no GL).
#pragma once

#include <gtest/gtest.h>

class GLFixture {
public:
    // Brings the environment up on the first call; true while it is up.
    static bool init();
};

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
};
