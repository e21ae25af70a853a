/*
 * Checks joinPath against a table of base files and relative paths. A plain relative path lands in
 * the base's directory. A leading slash drops that slash and ignores the base. An empty relative
 * path gives an empty result, and no path is normalised.
 */
#include "engine/utils/path.h"

#include <gtest/gtest.h>

TEST(JoinPath, ResolvesAgainstTheBaseDirectory)
{
    struct Case {
        const char* base;
        const char* relative;
        const char* expected;
    } cases[] = {
        { "sprite/units/enemy.xml", "enemy.png", "sprite/units/enemy.png" },
        { "sprite/units/enemy.xml", "/shader/default_image.glsl", "shader/default_image.glsl" },
        { "base.xml", "/image/a.png", "image/a.png" },
        { "base.xml", "image/a.png", "image/a.png" },
        { "", "a.png", "a.png" },
        { "sprite/base.xml", "", "" },
        { "sprite/base.xml", "/", "" },
        { "sprite/", "a.png", "sprite/a.png" },
        { "/abs/file.xml", "a.png", "/abs/a.png" },
        { "sprite/base.xml", "../image/./a.png", "sprite/../image/./a.png" },
        { "sprite/base.xml", "//a", "/a" },
        { "sprite\\base.xml", "a\\b.png", "a\\b.png" },
    };
    // Each failure names both inputs. "sprite\\base.xml" holds no forward slash, so the relative
    // path passes unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(joinPath(c.base, c.relative), c.expected) << c.base << " + " << c.relative;
}
