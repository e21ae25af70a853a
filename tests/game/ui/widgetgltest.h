// WidgetGLTest: the fixture of the widget drawing tests. Widgets draw on the
// interface layer; the tests give them flat-coloured looks written into a
// temporary directory and read back what landed in the interface buffer.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "engine/math/vec4.h"
#include "engine/render/render.h"
#include "support/glfixture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

class WidgetGLTest : public GLTest {
protected:
    Engine::Render::Render* render = Engine::Render::Render::getInstance();
    TempDir dir;

    void SetUp() override
    {
        GLTest::SetUp();
        render->setLayer(Engine::Render::Render::LAYER_INTERFACE);
    }

    // A sprite of one w x h frame in a flat colour, anchored at its top left.
    Engine::Graphics::SpriteInstance flatSprite(const std::string& name, int w, int h, Rgba colour)
    {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < w * h; ++i)
            pixels.insert(pixels.end(), { colour.r, colour.g, colour.b, colour.a });
        dir.write(name + ".png", PngWriter::encode(w, h, PngWriter::RGBA, pixels));
        const std::string xml = "<sprite name=\"" + name + "\"><image>" + name
            + ".png</image><animation name=\"idle\"><direction name=\"down\" fps=\"0\" loopto=\"0\">"
            + "<frame x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h)
            + "\" offsetx=\"0\" offsety=\"0\"/></direction></animation></sprite>\n";
        return Engine::Graphics::SpriteInstance(dir.write(name + ".xml", xml));
    }

    // The interface buffer's pixels of a rectangle, row by row from its top.
    static std::vector<Rgba> interfaceArea(int x, int y, int w, int h)
    {
        std::vector<Rgba> area;
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column)
                area.push_back(interfacePixel(column, row));
        }
        return area;
    }

    // The most opaque pixel of a rectangle: the core of a glyph stroke.
    static Rgba strongest(int x, int y, int w, int h)
    {
        Rgba best;
        for (const Rgba& p : interfaceArea(x, y, w, h)) {
            if (p.a > best.a)
                best = p;
        }
        return best;
    }

    // True when the pixel shows the tint over white, within a step of rounding.
    static ::testing::AssertionResult tinted(const Rgba& pixel, const Vec4& tint)
    {
        const float channels[3] = { tint.x, tint.y, tint.z };
        const uint8_t got[3] = { pixel.r, pixel.g, pixel.b };
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(got[i] - channels[i] * 255.0f) > 1.5f)
                return ::testing::AssertionFailure()
                    << pixel << " is not white tinted (" << tint.x << ", " << tint.y << ", " << tint.z << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // True when a glyph pixel (white at some opacity, its colour scaled by
    // it) shows the tint: its channels keep the tint's ratios to green.
    static ::testing::AssertionResult glyphTinted(const Rgba& pixel, const Vec4& tint)
    {
        if (pixel.g < 100)
            return ::testing::AssertionFailure() << pixel << " is no glyph pixel";
        const float channels[3] = { tint.x, tint.y, tint.z };
        const uint8_t got[3] = { pixel.r, pixel.g, pixel.b };
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(got[i] - channels[i] / tint.y * pixel.g) > 2.0f)
                return ::testing::AssertionFailure()
                    << pixel << " is no glyph tinted (" << tint.x << ", " << tint.y << ", " << tint.z << ")";
        }
        return ::testing::AssertionSuccess();
    }
};
