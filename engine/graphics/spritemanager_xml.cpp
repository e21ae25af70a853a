// The reader of sprite definition files (SpriteManager::getFromXML).
//
// The file is outside input: every element is found by name and checked to
// be an element (a comment or a text can carry the same value), every
// number is checked to be readable and in range, and every frame must lie
// inside the main texture, so no file can make the sprite read outside its
// pictures or its records.
#include "engine/graphics/spritemanager.h"

#include "engine/debug/log.h"
#include "engine/graphics/imagemanager.h"
#include "engine/io/resource.h"
#include "engine/render/headless.h"
#include "engine/render/shadermanager.h"
#include "engine/render/texturemanager.h"
#include "engine/utils/path.h"

#include <tinyxml.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using Engine::Render::ShaderBinding;
using Engine::Render::ShaderManager;
using Engine::Render::TextureManager;
using Engine::Render::TexturePtr;

namespace Engine::Graphics {

namespace {

// Offsets and point coordinates further than this from the frame are no
// picture's anchor; the bound also keeps the sums below within int.
constexpr int MAX_OFFSET = 65536;

// The outcome of reading one attribute: MISSING lets a caller fall back to a default, BAD stops
// the whole file.
enum class Read { MISSING, BAD, OK };

// The first child element of that name, and the next sibling element of
// that name: nodes that are not elements are skipped.
const TiXmlElement* firstElement(const TiXmlNode* parent, const char* name)
{
    // FirstChild and NextSibling match by value, which comments and texts share with elements;
    // ToElement filters those out, so a comment reading frame before a real frame element is
    // passed over.
    for (const TiXmlNode* node = parent->FirstChild(name); node; node = node->NextSibling(name)) {
        if (const TiXmlElement* element = node->ToElement())
            return element;
    }
    return nullptr;
}

const TiXmlElement* nextElement(const TiXmlElement* element, const char* name)
{
    // Continues the same filtered walk, so each loop over a name visits every matching element in
    // document order.
    for (const TiXmlNode* node = element->NextSibling(name); node; node = node->NextSibling(name)) {
        if (const TiXmlElement* next = node->ToElement())
            return next;
    }
    return nullptr;
}

bool has(const TiXmlElement* element, const char* name) { return element->Attribute(name) != nullptr; }

// An integer attribute as TinyXML reads it, refused when it is no number or
// does not fit an int.
Read readInt(const TiXmlElement* element, const char* name, int& out)
{
    const char* text = element->Attribute(name);
    if (!text)
        return Read::MISSING;
    int value = 0;
    // QueryIntAttribute decides whether the text is a number at all; strtoll on the same text then
    // decides whether it fits an int, so "3000000000" is BAD.
    if (element->QueryIntAttribute(name, &value) != TIXML_SUCCESS)
        return Read::BAD;
    // errno is cleared because strtoll only sets it on overflow.
    errno = 0;
    const long long wide = std::strtoll(text, nullptr, 10);
    if (errno == ERANGE || wide < INT_MIN || wide > INT_MAX)
        return Read::BAD;
    out = value;
    return Read::OK;
}

// A frame rate: a finite, non-negative number that fits a float.
Read readRate(const TiXmlElement* element, const char* name, double& out)
{
    if (!has(element, name))
        return Read::MISSING;
    double value = 0.0;
    if (element->QueryDoubleAttribute(name, &value) != TIXML_SUCCESS)
        return Read::BAD;
    // Values above FLT_MAX are refused so the later cast to float stays finite, e.g. fps "1e40" is
    // BAD; NaN, infinity and negatives are refused too.
    if (!std::isfinite(value) || value < 0.0 || value > FLT_MAX)
        return Read::BAD;
    out = value;
    return Read::OK;
}

void logBadNumber(const char* step, const TiXmlElement* element, const char* name)
{
    // Only called for attributes that were found, so the printed value is never null.
    Log::error(LOG_HERE, "SpriteManager.getFromXML.%s: Nieprawidlowa wartosc atrybutu \"%s\": \"%s\"", step,
        name, element->Attribute(name));
}

// Reads a required-or-optional int; false (after the line) when present but
// unreadable. `present` tells whether it was there.
bool readNumber(
    const char* step, const TiXmlElement* element, const char* name, int& out, bool* present = nullptr)
{
    // A missing attribute leaves out untouched and still returns true, so callers set their
    // defaults before the call.
    const Read read = readInt(element, name, out);
    if (present)
        *present = read != Read::MISSING;
    if (read == Read::BAD) {
        logBadNumber(step, element, name);
        return false;
    }
    return true;
}

// With both bounds at 65536, offset minus point coordinate in parsePoint stays within ±131072 and
// cannot overflow int.
bool withinOffset(int value) { return value >= -MAX_OFFSET && value <= MAX_OFFSET; }

// Walks one parsed document into one sprite; it holds references to the sprite and the file name,
// so it must not outlive them. mainTexture is the first image with no layer name or the name
// "default", and every frame is cut from it.
class Reader {
public:
    Reader(Sprite& sprite, const std::string& file)
        : sprite(sprite)
        , file(file)
    {
    }

    bool parseSprite(const TiXmlElement* root);
    bool parseImage(const TiXmlElement* image);
    bool parseAnimation(const TiXmlElement* animation);
    bool parseDirection(Animation& animation, const TiXmlElement* direction);
    bool parseFrame(AnimationDirection& record, const TiXmlElement* frame);
    bool parsePoint(SpriteFrame& frame, int offsetX, int offsetY, const TiXmlElement* point);

private:
    Sprite& sprite;
    const std::string& file;
    TexturePtr mainTexture;
};

bool Reader::parseSprite(const TiXmlElement* root)
{
    // A missing name only warns; loading goes on.
    if (const char* name = root->Attribute("name"))
        sprite.name = name;
    else
        Log::warning(LOG_HERE, "SpriteManager.getFromXML.parseSprite: Nie znaleziono nazwy sprite");

    const char* shader = root->Attribute("shader");
    // Without GL no program can be made: headless, the attribute is ignored.
    if (shader && !Engine::Render::Headless::isOn()) {
        // joinPath resolves the path against the definition file; the leading "/" test only
        // chooses the log message.
        const std::string path = joinPath(file, shader);
        if (shader[0] == '/')
            Log::debug(LOG_HERE, "SpriteManager.getFromXML.parseSprite: Sciezka absolutna, \"%s\"", shader);
        else
            Log::debug(
                LOG_HERE, "SpriteManager.getFromXML.parseSprite: Sciezka relatywna, \"%s\"", path.c_str());
        ShaderBinding binding = ShaderManager::getInstance().get(path);
        // A shader that is named but cannot be loaded fails the file, whereas a missing attribute
        // only warns.
        if (!binding.shader) {
            Log::error(LOG_HERE, "SpriteManager.getFromXML.parseSprite: Nie udalo sie wczytac shadera \"%s\"",
                shader);
            return false;
        }
        sprite.shader = binding;
    } else if (!shader) {
        Log::warning(LOG_HERE, "SpriteManager.getFromXML.parseSprite: Nie znaleziono nazwy shadera");
    }

    // All images are read before any animation, so frames find the main texture even when an image
    // element comes after the animation elements in the file.
    for (const TiXmlElement* image = firstElement(root, "image"); image;
         image = nextElement(image, "image")) {
        if (!parseImage(image))
            return false;
    }
    for (const TiXmlElement* animation = firstElement(root, "animation"); animation;
         animation = nextElement(animation, "animation")) {
        if (!parseAnimation(animation))
            return false;
    }
    return true;
}

bool Reader::parseImage(const TiXmlElement* image)
{
    const char* text = image->GetText();
    if (!text) {
        Log::error(LOG_HERE, "SpriteManager.getFromXML.parseImage: Nie znaleziono sciezki do rysunku");
        return false;
    }
    const std::string path = joinPath(file, text);
    if (text[0] == '/')
        Log::debug(LOG_HERE, "SpriteManager.getFromXML.parseImage: Sciezka absolutna, \"%s\"", text);
    else
        Log::debug(LOG_HERE, "SpriteManager.getFromXML.parseImage: Sciezka relatywna, \"%s\"", path.c_str());
    // An empty joined path is not passed to the texture manager and counts as a failed load.
    TexturePtr texture = path.empty() ? TexturePtr() : TextureManager::getInstance().get(path);
    if (!texture) {
        Log::error(
            LOG_HERE, "SpriteManager.getFromXML.parseImage: Nie udalo sie wczytac rysunku \"%s\"", text);
        return false;
    }
    const char* layer = image->Attribute("name");
    // A layer name other than "default" binds the texture to that uniform; a second main image is
    // ignored with a warning and does not fail the file.
    if (layer && std::string(layer) != "default") {
        sprite.addLayer(layer, texture);
        Log::info(LOG_HERE, "SpriteManager.getFromXML.parseImage: Wczytano rysunek \"%s\" na warstwe \"%s\"",
            text, layer);
    } else if (mainTexture) {
        Log::warning(LOG_HERE, "SpriteManager.getFromXML.parseImage: Warstwa glowna juz zdefiniowana");
    } else {
        mainTexture = texture;
        Log::info(
            LOG_HERE, "SpriteManager.getFromXML.parseImage: Wczytano rysunek \"%s\" na warstwe glowna", text);
    }
    return true;
}

bool Reader::parseAnimation(const TiXmlElement* element)
{
    const char* name = element->Attribute("name");
    if (!name) {
        Log::error(LOG_HERE, "SpriteManager.getFromXML.parseAnimation: Nie znaleziono nazwy animacji");
        return false;
    }
    // A repeated name fails the file here, since addAnimation does nothing for a taken name and
    // the new directions would otherwise be added to the earlier animation.
    if (sprite.animationsByName.count(name)) {
        Log::error(
            LOG_HERE, "SpriteManager.getFromXML.parseAnimation: Animacja \"%s\" juz zdefiniowana", name);
        return false;
    }
    // An animation without direction elements passes here; isValid refuses it later.
    sprite.addAnimation(name);
    Animation* animation = sprite.animationsByName[name];
    for (const TiXmlElement* direction = firstElement(element, "direction"); direction;
         direction = nextElement(direction, "direction")) {
        if (!parseDirection(*animation, direction))
            return false;
    }
    return true;
}

bool Reader::parseDirection(Animation& animation, const TiXmlElement* element)
{
    const char* name = element->Attribute("name");
    if (!name) {
        Log::error(LOG_HERE, "SpriteManager.getFromXML.parseDirection: Nie znaleziono nazwy kierunku");
        return false;
    }
    if (!has(element, "fps"))
        Log::warning(LOG_HERE,
            "SpriteManager.getFromXML.parseDirection: Nie znaleziono liczby klatek na sekunde, ustawianie na "
            "0");
    if (!has(element, "loopto"))
        Log::warning(LOG_HERE,
            "SpriteManager.getFromXML.parseDirection: Nie znaleziono numeru klatki powrotnej, ustawianie na "
            "ostatnia");
    // Defaults: fps 0 when absent, so update holds frame 0, and loop -1, which becomes the last
    // frame below.
    double fps = 0.0;
    if (readRate(element, "fps", fps) == Read::BAD) {
        logBadNumber("parseDirection", element, "fps");
        return false;
    }
    int loop = -1;
    if (!readNumber("parseDirection", element, "loopto", loop))
        return false;
    Log::debug(LOG_HERE, "SpriteManager.getFromXML.parseDirection: [%s][fps %f][loop %d]", name, fps, loop);

    // The name is checked after the numbers, so a bad number is reported before a bad direction
    // name.
    const int d = Sprite::parseDirection(name);
    if (d == Direction::UNKNOWN) {
        Log::error(
            LOG_HERE, "SpriteManager.getFromXML.parseDirection: Nieprawidlowa nazwa kierunku: \"%s\"", name);
        Log::error(LOG_HERE, "SpriteManager.getFromXML.parseDirection: Poprawne nazwy kierunkow:");
        for (int i = 0; i < Direction::COUNT; ++i)
            Log::error(
                LOG_HERE, "SpriteManager.getFromXML.parseDirection:  - %s", Sprite::directionName(i).c_str());
        return false;
    }
    // A second direction element of the same name reaches the same record: its frames are appended
    // and its fps and loopto replace the earlier ones.
    AnimationDirection& record = animation.getDirection(d);
    for (const TiXmlElement* frame = firstElement(element, "frame"); frame;
         frame = nextElement(frame, "frame")) {
        if (!parseFrame(record, frame))
            return false;
    }
    record.fps = static_cast<float>(fps);
    const long long count = static_cast<long long>(record.frames.size());
    // loopto is clamped against all frames of the record: with 4 frames, loopto 7 or -1 gives 3
    // and loopto 2 stays 2; a record with no frames gets -1.
    record.loopTo = (loop < 0 || loop >= count) ? static_cast<int>(count - 1) : loop;
    return true;
}

bool Reader::parseFrame(AnimationDirection& record, const TiXmlElement* element)
{
    if (!has(element, "x") || !has(element, "y") || !has(element, "w") || !has(element, "h")) {
        Log::error(LOG_HERE,
            "SpriteManager.getFromXML.parseFrame: Nie znaleziono polozenia/wymiarow rysunku (%s, %s, %s, %s)",
            "x", "y", "w", "h");
        return false;
    }
    int x = 0, y = 0, w = 0, h = 0;
    if (!readNumber("parseFrame", element, "x", x) || !readNumber("parseFrame", element, "y", y)
        || !readNumber("parseFrame", element, "w", w) || !readNumber("parseFrame", element, "h", h))
        return false;
    int offsetX = 0, offsetY = 0;
    // Offsets are read only as a pair; a lone offsetx or offsety is ignored with a warning and
    // both stay 0.
    if (has(element, "offsetx") && has(element, "offsety")) {
        if (!readNumber("parseFrame", element, "offsetx", offsetX)
            || !readNumber("parseFrame", element, "offsety", offsetY))
            return false;
    } else {
        Log::warning(LOG_HERE, "SpriteManager.getFromXML.parseFrame: Nie znaleziono offsetu");
    }
    Log::debug(LOG_HERE, "SpriteManager.getFromXML.parseFrame: [pos %d %d][size %d %d][offset %d %d]", x, y,
        w, h, offsetX, offsetY);

    // Only reached when the file has no main image at all, since every image was read before the
    // animations.
    if (!mainTexture) {
        Log::error(LOG_HERE,
            "SpriteManager.getFromXML.parseFrame: Brak glownego rysunku, z ktorego mozna wyciac klatke");
        return false;
    }
    // Widened to 64 bits so x + w cannot overflow; on a texture 64 pixels wide, x 48 with w 16
    // gives 64 and passes, while w 17 gives 65 and fails.
    const int64_t right = int64_t(x) + w;
    const int64_t bottom = int64_t(y) + h;
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || right > mainTexture->getWidth()
        || bottom > mainTexture->getHeight()) {
        Log::error(LOG_HERE,
            "SpriteManager.getFromXML.parseFrame: Klatka [pos %d %d][size %d %d] wychodzi poza rysunek "
            "\"%s\" (%dx%d)",
            x, y, w, h, mainTexture->getName().c_str(), mainTexture->getWidth(), mainTexture->getHeight());
        return false;
    }
    if (!withinOffset(offsetX) || !withinOffset(offsetY)) {
        Log::error(
            LOG_HERE, "SpriteManager.getFromXML.parseFrame: Offset [%d %d] poza zakresem", offsetX, offsetY);
        return false;
    }

    SpriteFrame frame;
    // The frame's picture is a region of the main texture, made by the image manager with an empty
    // name.
    frame.image = ImageManager::getInstance().get(mainTexture, x, y, w, h, "");
    if (!frame.image) {
        Log::error(LOG_HERE,
            "SpriteManager.getFromXML.parseFrame: Nie udalo sie wyciac klatki z rysunku \"%s\"",
            mainTexture->getName().c_str());
        return false;
    }
    // Offset (8, 16) gives origin (-8, 16), so with y upwards the top-left corner sits 8 pixels
    // left of and 16 above the anchor.
    frame.originX = -offsetX;
    frame.originY = offsetY;
    for (const TiXmlElement* point = firstElement(element, "point"); point;
         point = nextElement(point, "point")) {
        if (!parsePoint(frame, offsetX, offsetY, point))
            return false;
    }
    // Points are parsed before the push, so a bad point fails the file without adding this frame.
    record.frames.push_back(std::move(frame));
    return true;
}

bool Reader::parsePoint(SpriteFrame& frame, int offsetX, int offsetY, const TiXmlElement* element)
{
    const char* name = element->Attribute("name");
    if (!name) {
        Log::error(LOG_HERE, "SpriteManager.getFromXML.parsePoint: Nie znaleziono nazwy punktu");
        return false;
    }
    if (!has(element, "x")) {
        Log::error(LOG_HERE,
            "SpriteManager.getFromXML.parsePoint: Nie znaleziono wspolrzednej x punktu \"%s\"", name);
        return false;
    }
    if (!has(element, "y")) {
        Log::error(LOG_HERE,
            "SpriteManager.getFromXML.parsePoint: Nie znaleziono wspolrzednej y punktu \"%s\"", name);
        return false;
    }
    int x = 0, y = 0;
    if (!readNumber("parsePoint", element, "x", x) || !readNumber("parsePoint", element, "y", y))
        return false;
    Log::debug(LOG_HERE, "SpriteManager.getFromXML.parsePoint: [%s][pos %d %d]", name, x, y);
    if (!withinOffset(x) || !withinOffset(y)) {
        Log::error(
            LOG_HERE, "SpriteManager.getFromXML.parsePoint: Punkt \"%s\" [%d %d] poza zakresem", name, x, y);
        return false;
    }
    // Traced: point (8, 2) with offset (8, 16) is stored as (0, 14, 0, 0).
    const Vec4 at(static_cast<float>(offsetX - x), static_cast<float>(offsetY - y), 0.0f, 0.0f);
    // A repeated point name overwrites the earlier one.
    frame.points[name] = at;
    Log::debug(LOG_HERE, "SpriteManager.getFromXML.parsePoint: [%s][ingame %.2f %.2f]", name, at.x, at.y);
    return true;
}

} // namespace

bool SpriteManager::getFromXML(Sprite& sprite, const std::string& file)
{
    Log::info(LOG_HERE, "SpriteManager.getFromXML: Wczytywanie sprite z pliku \"%s\"", file.c_str());
    Log::debug(LOG_HERE, "SpriteManager.getFromXML: Wczytywanie danych...");
    // The buffer is owned by the unique_ptr and freed on every return; null means the file could
    // not be read.
    std::unique_ptr<char[]> text(Resource::read(file));
    if (!text) {
        Log::error(LOG_HERE, "SpriteManager.getFromXML: Nie udalo sie wczytac pliku \"%s\"", file.c_str());
        return false;
    }
    Log::debug(LOG_HERE, "SpriteManager.getFromXML: Parsowanie pliku XML...");
    TiXmlDocument document;
    document.Parse(text.get(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error()) {
        Log::error(LOG_HERE, "SpriteManager.getFromXML: Blad w pliku \"%s\"", file.c_str());
        Log::error(
            LOG_HERE, "SpriteManager.getFromXML: Linia %d: %s", document.ErrorRow(), document.ErrorDesc());
        return false;
    }
    // The root is the first element named sprite among the document's children; any later one is
    // ignored.
    const TiXmlElement* root = firstElement(&document, "sprite");
    if (!root) {
        Log::error(LOG_HERE, "SpriteManager.getFromXML: Nie znaleziono tagu \"%s\" w pliku \"%s\"", "sprite",
            file.c_str());
        return false;
    }
    Reader reader(sprite, file);
    // On false the sprite may be partly filled; get discards it.
    if (!reader.parseSprite(root))
        return false;
    // Freed before the success line, as the document now holds its own parsed nodes.
    text.reset();
    Log::ok(LOG_HERE, "SpriteManager.getFromXML: Wczytano sprite z pliku \"%s\"", file.c_str());
    return true;
}

} // namespace Engine::Graphics
