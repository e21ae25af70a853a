// Uniform: one uniform value of a ShaderBinding, uploaded at each use of the
// binding's program (engine/render/shaderbinding.h).
//
// A type code and sixteen 32-bit words, of which the type uses as many as it
// needs: an integer, a float, four floats, a row-major 4x4 matrix (transposed
// on upload) or a GL texture name (bound to the next free texture unit).
// Other type codes are skipped at upload. Plain value.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <cstring>

namespace Engine::Render {

struct Uniform {
    enum Type { INTEGER = 0, FLOAT = 1, VECTOR = 2, COLOR = 3, MATRIX = 4, TEXTURE = 5 };

    int type = INTEGER;
    uint32_t value[16] = {};

    static Uniform integer(int v)
    {
        Uniform u;
        u.type = INTEGER;
        std::memcpy(u.value, &v, sizeof v);
        return u;
    }
    static Uniform number(float v)
    {
        Uniform u;
        u.type = FLOAT;
        std::memcpy(u.value, &v, sizeof v);
        return u;
    }
    static Uniform vector(const float v[4], int type = VECTOR)
    {
        Uniform u;
        u.type = type;
        std::memcpy(u.value, v, 4 * sizeof(float));
        return u;
    }
    static Uniform matrix(const float rowMajor[16])
    {
        Uniform u;
        u.type = MATRIX;
        std::memcpy(u.value, rowMajor, 16 * sizeof(float));
        return u;
    }
    static Uniform texture(GLuint id)
    {
        Uniform u;
        u.type = TEXTURE;
        u.value[0] = id;
        return u;
    }

    int asInt() const
    {
        int v;
        std::memcpy(&v, value, sizeof v);
        return v;
    }
    float asFloat() const
    {
        float v;
        std::memcpy(&v, value, sizeof v);
        return v;
    }
    // The sixteen words as floats (vector and matrix types).
    void asFloats(float out[16]) const { std::memcpy(out, value, sizeof value); }

    // Sends a value type to the current program's uniform at location;
    // textures need a unit and are bound by their owner, other codes are
    // skipped. False when nothing was sent.
    bool upload(int location) const
    {
        float words[16];
        switch (type) {
        case INTEGER:
            glUniform1i(location, asInt());
            return true;
        case FLOAT:
            glUniform1f(location, asFloat());
            return true;
        case VECTOR:
        case COLOR:
            asFloats(words);
            glUniform4fv(location, 1, words);
            return true;
        case MATRIX:
            asFloats(words);
            glUniformMatrix4fv(location, 1, GL_TRUE, words);
            return true;
        default:
            return false;
        }
    }
};

static_assert(sizeof(float) == sizeof(uint32_t), "uniform words hold floats");

} // namespace Engine::Render
