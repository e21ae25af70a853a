// HeadlessTest: the base fixture of the unit suites that load sprites and
// images without a window (the seam and the game world's simulation).
//
// The first SetUp in a process turns Engine::Render::Headless on, once and
// for the rest of the process, after checking that no texture, shader or
// sprite is loaded yet (objects of the GL mode are not fit for this one).
// Keeping it on is safe for every other suite of unit_tests: that binary has
// no GL context, so none of them can make a GL object in either mode, and
// the load failures they test (missing files, bad formats) come before the
// first GL call. A test fails in SetUp when the check fails.
#pragma once

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test {
public:
    // Turns Headless on unless it is already; false when something made in
    // the other mode is still loaded.
    static bool enable();

protected:
    void SetUp() override;
};
