/*
 * Checks OpenGL::debugCallback, which turns a GL debug message into a log line naming its source,
 * at a level chosen from its severity. Also checks OpenGL::errorText, which gives names for GL
 * error codes, with LogCapture catching the log lines.
 */
#include "engine/render/opengl.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OpenGL = Engine::Render::OpenGL;

TEST(OpenGLDebugCallback, NamesTheSourceAndLogsBySeverity)
{
    struct Case {
        GLenum source;
        GLenum severity;
        const char* line; // nullptr: nothing written
    };
    // High severity logs as an error, medium as a warning and low as information; the source's
    // short name comes before the message text.
    const Case cases[] = {
        { GL_DEBUG_SOURCE_API, GL_DEBUG_SEVERITY_HIGH, "ERR: OpenGL.debugCallback: api: wiadomosc" },
        { GL_DEBUG_SOURCE_WINDOW_SYSTEM, GL_DEBUG_SEVERITY_MEDIUM,
            "WARN: OpenGL.debugCallback: window: wiadomosc" },
        { GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DEBUG_SEVERITY_LOW,
            "INFO: OpenGL.debugCallback: shader: wiadomosc" },
        { GL_DEBUG_SOURCE_THIRD_PARTY, GL_DEBUG_SEVERITY_HIGH,
            "ERR: OpenGL.debugCallback: 3rd party: wiadomosc" },
        { GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_SEVERITY_MEDIUM,
            "WARN: OpenGL.debugCallback: app: wiadomosc" },
        { GL_DEBUG_SOURCE_OTHER, GL_DEBUG_SEVERITY_LOW, "INFO: OpenGL.debugCallback: other: wiadomosc" },
        // A source outside the table has an empty name.
        { 0x1234, GL_DEBUG_SEVERITY_HIGH, "ERR: OpenGL.debugCallback: : wiadomosc" },
        // A severity outside the table is information.
        { GL_DEBUG_SOURCE_API, 0x4321, "INFO: OpenGL.debugCallback: api: wiadomosc" },
        // Notifications are dropped.
        { GL_DEBUG_SOURCE_API, GL_DEBUG_SEVERITY_NOTIFICATION, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << ", severity " << c.severity);
        LogCapture cap(31);
        // The last argument is the user pointer; lines reach the capture even when it is null, as
        // the next test shows.
        OpenGL::debugCallback(c.source, GL_DEBUG_TYPE_ERROR, 7, c.severity, 9, "wiadomosc", &cap);
        const std::vector<std::string> expected
            = c.line ? std::vector<std::string> { c.line } : std::vector<std::string> {};
        EXPECT_EQ(expected, cap.messages());
    }
}

TEST(OpenGLDebugCallback, AMissingTextIsAnEmptyOne)
{
    LogCapture cap(31);
    // A null message pointer prints as empty text after the source name.
    OpenGL::debugCallback(
        GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, 0, GL_DEBUG_SEVERITY_HIGH, 0, nullptr, nullptr);
    EXPECT_EQ(std::vector<std::string> { "ERR: OpenGL.debugCallback: api: " }, cap.messages());
}

TEST(OpenGLErrorText, NamesKnownCodesAndGivesAQuestionMarkForOthers)
{
    EXPECT_STREQ("no error", OpenGL::errorText(GL_NO_ERROR));
    EXPECT_STREQ("invalid enumerant", OpenGL::errorText(GL_INVALID_ENUM));
    EXPECT_STREQ("out of memory", OpenGL::errorText(GL_OUT_OF_MEMORY));
    // Any code without a name gives "?".
    EXPECT_STREQ("?", OpenGL::errorText(0x1234));
}
