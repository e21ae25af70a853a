/*
 * Packs bitmaps into one square texture in three stages that share the atlas's state. doLayout
 * collects the bitmap sizes, and pack() places them in a binary tree of Node rectangles through
 * Node::insert, doubling the square until all fit. doBlit copies each bitmap onto a blank canvas
 * at its leaf's corner. doImages uploads the canvas as a texture and makes one image per leaf,
 * then drops the bitmaps, the canvas and the tree. placements is index-aligned with bitmaps, each
 * stage runs any missing earlier stage, and a non-empty image list marks the atlas closed.
 */
#include "engine/graphics/atlas.h"

#include "engine/debug/log.h"
#include "engine/graphics/bitmapmanager.h"
#include "engine/graphics/imagemanager.h"
#include "engine/render/texturemanager.h"

#include <climits>

namespace Engine::Graphics {

Atlas::Node::Node(int x, int y, int w, int h, Node* parent)
    : parent(parent)
    , x(x)
    , y(y)
    , w(w)
    , h(h)
{
}

Atlas::Node::~Node()
{
    // Iterative, so a deep tree (long rows of tiny rectangles) cannot exhaust
    // the stack; every node is emptied of children before it is deleted.
    std::vector<Node*> pending;
    for (Node*& c : child) {
        if (c)
            pending.push_back(c);
        c = nullptr;
    }
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        for (Node*& c : node->child) {
            if (c)
                pending.push_back(c);
            c = nullptr;
        }
        // Each child was set to null before this delete, so the nested destructor finds no
        // children and the deletion never recurses.
        delete node;
    }
}

Atlas::Node* Atlas::Node::insert(int bw, int bh)
{
    if (bw < 0 || bh < 0)
        return nullptr;
    // Depth-first, first child before second, with an explicit stack.
    // Subtrees whose leaves are all taken are skipped: they can only say no.
    std::vector<Node*> pending { this };
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // Taken leaves are full as well, so a taken leaf is never offered twice.
        if (node->full)
            continue;
        if (!node->isLeaf()) {
            // The second child is pushed first so that the first child is popped and tried first.
            pending.push_back(node->child[1]);
            pending.push_back(node->child[0]);
            continue;
        }
        if (node->w < bw || node->h < bh)
            continue;
        // Cut the leaf until its first child is exactly the rectangle: along
        // the side with more room left, across on a tie. At most two cuts.
        while (node->w != bw || node->h != bh) {
            // Example: a free 64x64 leaf and a 16x32 request. 48 spare across beats 32 spare down,
            // so it is cut into 16x64 and 48x64. The 16x64 part has only height to spare and is
            // cut into 16x32 and 16x32, and the first of those is returned. A 0x0 request ends the
            // same way in a 0x0 leaf of its own.
            if (node->w - bw > node->h - bh) {
                node->child[0] = new Node(node->x, node->y, bw, node->h, node);
                node->child[1] = new Node(node->x + bw, node->y, node->w - bw, node->h, node);
            } else {
                node->child[0] = new Node(node->x, node->y, node->w, bh, node);
                node->child[1] = new Node(node->x, node->y + bh, node->w, node->h - bh, node);
            }
            node = node->child[0];
        }
        node->taken = true;
        node->full = true;
        // Every cut node has both children, so both can be read. The walk stops at the first
        // parent with a free leaf below, because no ancestor above it can be full either.
        for (Node* up = node->parent; up && up->child[0]->full && up->child[1]->full; up = up->parent)
            up->full = true;
        return node;
    }
    return nullptr;
}

Atlas::~Atlas() { clear(); }

bool Atlas::init(int min, int max)
{
    Log::info(LOG_HERE, "Atlas.init: Inicjalizacja atlasu...");
    clear();
    // The limits and the start size are stored even when the check below fails, after the atlas
    // has already been cleared.
    minSize = min;
    maxSize = max;
    size = min;
    if (min < 1 || max < min) {
        Log::error(LOG_HERE, "Atlas.init: Wielkosc atlasu jest za mala (min: %d, max: %d)", min, max);
        return false;
    }
    Log::debug(LOG_HERE, "Atlas.init: Sprawdzanie czy wielkosc jest potega liczby 2 jest wylaczone");
    placements.reserve(64);
    Log::ok(LOG_HERE, "Atlas.init: Udalo sie zainicjalizowac atlas");
    return true;
}

bool Atlas::addImage(const BitmapPtr& bitmap)
{
    if (!bitmap) {
        Log::error(LOG_HERE, "Atlas.addImage: Pusty rysunek");
        Log::debug(LOG_HERE, "Atlas.addImage: null bptr");
        return false;
    }
    const std::string& name = bitmap->getName();
    // The first bitmap of a name is kept and the call still reports success.
    if (bitmapsByName.count(name)) {
        Log::warning(LOG_HERE, "Atlas.addImage: Rysunek \"%s\" juz jest w atlasie", name.c_str());
        return true;
    }
    // Nothing refuses a bitmap added after a layout; the count no longer matches placements, so
    // needsLayout makes the next stage lay everything out again.
    bitmaps.push_back(bitmap);
    bitmapsByName[name] = bitmap;
    return true;
}

Atlas::Node* Atlas::pack(
    const std::vector<Size>& sizes, int& size, int maxSize, std::vector<Node*>& placements)
{
    placements.clear();
    // Doubling a side below 1 never gets anywhere.
    if (size < 1) {
        Log::error(LOG_HERE, "Atlas.doLayout: Wielkosc atlasu jest za mala (jest %d, max %d)", size, maxSize);
        return nullptr;
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i].w < 0 || sizes[i].h < 0) {
            Log::error(LOG_HERE, "Atlas.doLayout: Rysunek %zu ma ujemna wielkosc (%d, %d)", i, sizes[i].w,
                sizes[i].h);
            return nullptr;
        }
    }
    for (;;) {
        // Each try starts from an empty tree and places the sizes in their given order, so a
        // failed try leaves no trace.
        Node* root = new Node(0, 0, size, size);
        size_t placed = 0;
        for (; placed < sizes.size(); ++placed) {
            Node* leaf = root->insert(sizes[placed].w, sizes[placed].h);
            if (!leaf)
                break;
            // Leaves are appended in the order of sizes, so placements[i] is the leaf of sizes[i].
            placements.push_back(leaf);
        }
        if (placed == sizes.size()) {
            Log::ok(LOG_HERE, "Atlas.doLayout: Udalo sie rozlozyc rysunki w atlasie");
            Log::debug(LOG_HERE, "Atlas.doLayout: Wielkosc %d, %dpx", size, size);
            return root;
        }
        // Wide enough never to overflow; above INT_MAX it is above any maximum.
        const long long doubled = 2LL * size;
        Log::warning(LOG_HERE, "Atlas.doLayout: Atlas za maly, powiekszanie z %d do %lld (max %d)", size,
            doubled, maxSize);
        delete root;
        // Deleting the root freed the leaves these pointers named.
        placements.clear();
        // Example: size 64 and maxSize 256. 64 and 128 fail and doubling gives 256, which is
        // allowed; 256 fails and doubling gives 512, which is above 256. The result is null with
        // size left at 256.
        if (doubled > maxSize) {
            // The size stays at the last side tried: a side above the maximum
            // is never kept, so a later layout cannot grow past it either.
            Log::error(LOG_HERE,
                "Atlas.doLayout: Przekroczono maksymalna wielkosc atlasu (jest %lld, max %d)", doubled,
                maxSize);
            Log::error(LOG_HERE, "Atlas.doLayout: Nie udalo sie ulozyc rysunkow w atlasie");
            return nullptr;
        }
        size = static_cast<int>(doubled);
    }
}

bool Atlas::doLayout()
{
    if (isClosed()) {
        Log::error(LOG_HERE, "Atlas.doLayout: Atlas zostal zamkniety");
        return false;
    }
    if (bitmaps.empty()) {
        Log::error(LOG_HERE, "Atlas.doLayout: Brak rysunkow w atlasie");
        return false;
    }
    if (root) {
        Log::warning(LOG_HERE, "Atlas.doLayout: Ponowne rozkladanie rysunkow");
        // deleteTree also empties placements, so no stale leaf survives the re-layout.
        deleteTree();
    }
    // A canvas blitted from the old layout no longer matches.
    canvas.reset();
    Log::info(LOG_HERE, "Atlas.doLayout: Ukladanie rysunkow w atlasie");
    Log::debug(LOG_HERE, "Atlas.doLayout: [bitmaps %u][min %d][max %d]",
        static_cast<unsigned>(bitmaps.size()), minSize, maxSize);

    std::vector<Size> sizes;
    sizes.reserve(bitmaps.size());
    for (const BitmapPtr& bitmap : bitmaps)
        sizes.push_back({ bitmap->getWidth(), bitmap->getHeight() });
    // size is passed by reference, so a new layout starts from the side the last one reached (min
    // after init), not from min again.
    root = pack(sizes, size, maxSize, placements);
    if (!root)
        return false;
    // The leaves keep their own handles to the bitmaps, which doImages relies on after it has
    // cleared the list.
    for (size_t i = 0; i < placements.size(); ++i)
        placements[i]->bitmap = bitmaps[i];
    return true;
}

bool Atlas::doBlit()
{
    if (isClosed()) {
        Log::error(LOG_HERE, "Atlas.doBlit: Atlas zostal zamkniety");
        return false;
    }
    if (bitmaps.empty()) {
        Log::error(LOG_HERE, "Atlas.doBlit: Brak rysunkow w atlasie");
        return false;
    }
    // The layout is redone if a bitmap was added since the last one.
    if (needsLayout()) {
        Log::warning(LOG_HERE, "Atlas.doBlit: Rysunki nie zostaly rozlozone, wywolywanie doLayout");
        if (!doLayout())
            return false;
    }
    if (canvas) {
        Log::warning(LOG_HERE, "Atlas.doBlit: Ponowne wpisywanie rysunkow");
        canvas.reset();
    }
    Log::info(LOG_HERE, "Atlas.doBlit: Wpisywanie rysunkow do atlasu...");
    // The canvas's bytes are counted in int by the surface (pitch, rows) and
    // by the TGA writer; refuse a side whose square does not fit.
    if (static_cast<long long>(size) * size * 4 > INT_MAX) {
        Log::error(LOG_HERE, "Atlas.doBlit: Atlas jest za duzy na bitmape (%d, %dpx)", size, size);
        return false;
    }
    // A new transparent black bitmap of the atlas side, not shared with anyone.
    BitmapPtr blank = BitmapManager::getInstance().get(size, size);
    if (!blank)
        return false;
    for (const Node* node : placements) {
        // On a failed blit the local canvas is let go on return, so canvas stays null and a later
        // doImages blits again.
        if (blank->blit(*node->bitmap, node->x, node->y) != 0) {
            Log::error(LOG_HERE, "Atlas.doBlit: Nie udalo sie wpisac rysunku \"%s\"",
                node->bitmap->getName().c_str());
            return false;
        }
    }
    // canvas is set only after every bitmap has been copied.
    canvas = std::move(blank);
    Log::ok(LOG_HERE, "Atlas.doBlit: Rysunki wpisane do atlasu");
    return true;
}

bool Atlas::doImages()
{
    if (isClosed()) {
        Log::error(LOG_HERE, "Atlas.doImages: Atlas zostal zamkniety");
        return false;
    }
    if (bitmaps.empty()) {
        Log::error(LOG_HERE, "Atlas.doImages: Brak rysunkow w atlasie");
        return false;
    }
    if (needsLayout()) {
        Log::warning(LOG_HERE, "Atlas.doImages: Rysunki nie zostaly rozlozone, rozkladanie...");
        if (!doLayout())
            return false;
    }
    if (!canvas) {
        Log::warning(LOG_HERE, "Atlas.doImages: Rysunki nie zostaly wpisane, wpisywanie...");
        if (!doBlit())
            return false;
    }

    Log::info(LOG_HERE, "Atlas.doImages: Generowanie tekstury...");
    // The texture is made from the canvas pixels, in the ABGR8888 layout the bitmap manager gives
    // blank bitmaps.
    texture = Engine::Render::TextureManager::getInstance().get(*canvas);
    if (!texture) {
        Log::error(LOG_HERE, "Atlas.doImages: Nie udalo sie wygenerowac tekstury");
        return false;
    }
    Log::ok(LOG_HERE, "Atlas.doImages: Tekstura wygenerowana");
    Log::debug(LOG_HERE, "Atlas.doImages: Kasowanie listy bitmap i zwalnianie canvasa");
    // The tree still holds every bitmap until the images are made.
    bitmaps.clear();
    bitmapsByName.clear();
    canvas.reset();

    Log::info(LOG_HERE, "Atlas.doImages: Generowanie rysunkow...");
    for (const Node* node : placements) {
        // Names come from the leaves, because the bitmap list was cleared above.
        const std::string& name = node->bitmap->getName();
        ImagePtr image = ImageManager::getInstance().get(texture, node->x, node->y, node->w, node->h, name);
        if (!image) {
            Log::error(
                LOG_HERE, "Atlas.doImages: Nie udalo sie utowrzyc rysunku \"%s\" z tekstury", name.c_str());
            return false;
        }
        images.push_back(image);
        // A later image under the same name replaces the earlier one in the map, but both stay in
        // the indexed list.
        imagesByName[name] = std::move(image);
    }
    Log::debug(LOG_HERE, "Atlas.doImages: Kasowanie drzewa...");
    // This lets go of the last bitmap handles the atlas held; getRect answers from the images from
    // now on.
    deleteTree();
    Log::debug(LOG_HERE, "Atlas.doImages: Drzewo usuniete");
    return true;
}

bool Atlas::finalize()
{
    if (bitmaps.empty()) {
        // After a successful doImages the bitmap list is empty, so a second finalize lands here
        // and succeeds.
        if (isClosed()) {
            Log::info(LOG_HERE, "Atlas.finalize: Atlas zostal juz zamkniety");
            return true;
        }
        Log::warning(LOG_HERE, "Atlas.finalize: Nie podano zadnych rysunkow do atlasu");
        return false;
    }
    // doLayout always runs, so finalize lays the bitmaps out anew even if a layout exists.
    if (!doLayout() || !doBlit() || !doImages())
        return false;
    Log::ok(LOG_HERE, "Atlas.finalize: Wygenerowano rysunki z atlasu");
    return true;
}

ImagePtr Atlas::getImage(unsigned index) const
{
    // Indices follow the order in which bitmaps were added.
    if (index >= images.size())
        return nullptr;
    return images[index];
}

ImagePtr Atlas::getImage(const std::string& name) const
{
    auto it = imagesByName.find(name);
    if (it == imagesByName.end())
        return nullptr;
    return it->second;
}

bool Atlas::getRect(const std::string& name, int& x, int& y, int& w, int& h) const
{
    auto it = imagesByName.find(name);
    // Image rectangles come first, since the tree is deleted once they exist.
    if (it != imagesByName.end()) {
        const Image& image = *it->second;
        x = image.getX();
        y = image.getY();
        w = image.getWidth();
        h = image.getHeight();
        return true;
    }
    // The placements are exactly the leaves of the tree that hold a bitmap.
    for (const Node* node : placements) {
        if (node->bitmap && node->bitmap->getName() == name) {
            x = node->x;
            y = node->y;
            w = node->w;
            h = node->h;
            return true;
        }
    }
    return false;
}

bool Atlas::save(const std::string& path) const
{
    // The atlas's own texture: the first image may be one that the image
    // manager already had under that name, lying in another texture.
    if (isClosed())
        return texture && texture->save(path);
    // A canvas exists only between a successful doBlit and doImages.
    if (canvas)
        return canvas->save(path);
    return false;
}

void Atlas::clear()
{
    bitmaps.clear();
    bitmapsByName.clear();
    images.clear();
    imagesByName.clear();
    texture.reset();
    // The tree goes before the canvas; the order matters only in that each one is dropped exactly
    // once.
    deleteTree();
    canvas.reset();
}

void Atlas::deleteTree()
{
    // Deleting the root deletes every node, including all the leaves that placements points to.
    delete root;
    root = nullptr;
    placements.clear();
}

} // namespace Engine::Graphics
