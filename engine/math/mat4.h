// Mat4: a 4x4 float matrix.
//
// Sixteen floats, all 0 by default. Cameras keep their matrices row-major
// (row r, column c at index 4 * r + c); the renderer keeps and uploads their
// transposes, which is the column-major order OpenGL reads. Inline and
// allocation-free. Needs vec4.h.
#pragma once

#include "engine/math/vec4.h"

struct Mat4 {
    float m[16] = {};

    static constexpr Mat4 identity()
    {
        Mat4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    constexpr float at(int row, int column) const { return m[4 * row + column]; }
    constexpr float& at(int row, int column) { return m[4 * row + column]; }

    constexpr Mat4 transposed() const
    {
        Mat4 r;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                r.m[4 * column + row] = m[4 * row + column];
        return r;
    }

    const float* data() const { return m; }
};

// Row-major product a * b.
constexpr Mat4 operator*(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * row + k] * b.m[4 * k + column];
            r.m[4 * row + column] = sum;
        }
    return r;
}

// The matrix times a column vector, all four components (a w of 0 leaves
// the fourth column out).
constexpr Vec4 operator*(const Mat4& a, const Vec4& v)
{
    return Vec4(a.m[0] * v.x + a.m[1] * v.y + a.m[2] * v.z + a.m[3] * v.w,
        a.m[4] * v.x + a.m[5] * v.y + a.m[6] * v.z + a.m[7] * v.w,
        a.m[8] * v.x + a.m[9] * v.y + a.m[10] * v.z + a.m[11] * v.w,
        a.m[12] * v.x + a.m[13] * v.y + a.m[14] * v.z + a.m[15] * v.w);
}

constexpr bool operator==(const Mat4& a, const Mat4& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}
constexpr bool operator!=(const Mat4& a, const Mat4& b) { return !(a == b); }

static_assert(sizeof(Mat4) == 16 * sizeof(float), "Mat4 is uploaded as sixteen packed floats");
