// Vec4: four floats, the engine's one small vector.
//
// A world position or direction (z points up; w is 0, the shaders add the
// homogeneous 1 themselves) or an RGBA colour (x..w = red, green, blue,
// alpha). Everything is inline and allocation-free: vectors are made and
// thrown away for every drawn sprite. Needs only <cmath>.
//
// The normalisations return the zero vector for a zero-length input, so a
// degenerate axis stays finite instead of turning into NaNs.
#pragma once

#include <cmath>

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() { }
    constexpr Vec4(float x_, float y_, float z_, float w_ = 0.0f)
        : x(x_)
        , y(y_)
        , z(z_)
        , w(w_)
    {
    }

    // Dot product over x, y, z.
    static constexpr float dot3(const Vec4& a, const Vec4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Dot product over all four components.
    static constexpr float dot4(const Vec4& a, const Vec4& b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Cross product of x, y, z; w of the result is 0.
    static constexpr Vec4 cross(const Vec4& a, const Vec4& b)
    {
        return Vec4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
    }
    // x, y, z divided by their length, w 0; zero vector for zero length.
    static Vec4 normalise3(const Vec4& v)
    {
        const float length = std::sqrt(dot3(v, v));
        if (!(length > 0.0f))
            return Vec4();
        return Vec4(v.x / length, v.y / length, v.z / length, 0.0f);
    }
    // All four components divided by the four-component length; zero vector
    // for zero length.
    static Vec4 normalise4(const Vec4& v)
    {
        const float length = std::sqrt(dot4(v, v));
        if (!(length > 0.0f))
            return Vec4();
        return Vec4(v.x / length, v.y / length, v.z / length, v.w / length);
    }

    float length3() const { return std::sqrt(dot3(*this, *this)); }
    float length4() const { return std::sqrt(dot4(*this, *this)); }

    constexpr Vec4& operator+=(const Vec4& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vec4& operator-=(const Vec4& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vec4& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
};

constexpr Vec4 operator+(const Vec4& a, const Vec4& b)
{
    return Vec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
constexpr Vec4 operator-(const Vec4& a, const Vec4& b)
{
    return Vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
constexpr Vec4 operator-(const Vec4& v) { return Vec4(-v.x, -v.y, -v.z, -v.w); }
constexpr Vec4 operator*(const Vec4& v, float s) { return Vec4(v.x * s, v.y * s, v.z * s, v.w * s); }
constexpr Vec4 operator*(float s, const Vec4& v) { return v * s; }
constexpr bool operator==(const Vec4& a, const Vec4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(const Vec4& a, const Vec4& b) { return !(a == b); }

static_assert(sizeof(Vec4) == 4 * sizeof(float), "Vec4 is uploaded as four packed floats");
