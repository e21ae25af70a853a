// Atlas: packs many bitmaps into one square texture and gives back one image
// per bitmap, each a rectangle of that texture (fewer textures to bind, one
// upload).
//
// Use: init(min, max) sets the side lengths, addImage adds bitmaps, finalize
// runs the three stages. doLayout packs the rectangles, in the order they
// were added, into a square that doubles until everything fits (pack() is
// that step on its own, over plain sizes, so it runs without bitmaps or GL);
// doBlit copies the bitmaps onto one blank canvas bitmap; doImages uploads the
// canvas and makes the images through ImageManager under the names of their
// bitmaps, so while they live the image manager gives the atlas rectangle for
// such a name. Once it has images the atlas is closed: the stages refuse to
// run until init or clear empties it.
// Needs BitmapManager; doImages, and save after it, need a current GL context.
#pragma once

#include "engine/graphics/bitmap.h"
#include "engine/graphics/image.h"
#include "engine/render/texture.h"

#include <map>
#include <string>
#include <vector>

namespace Engine::Graphics {

class Atlas {
public:
    struct Size {
        int w;
        int h;
    };

    // A node of the packing tree. A leaf is free or holds exactly one
    // rectangle; a cut node has two children and holds nothing.
    class Node {
    public:
        Node(int x, int y, int w, int h, Node* parent = nullptr);
        // Deletes the whole subtree first, then lets go of the bitmap.
        ~Node();
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        // The leaf that takes a w x h rectangle: the first free place in
        // depth-first order, first child before second, cutting a larger leaf
        // in two on the way. Null when there is no room (or a size is negative).
        Node* insert(int w, int h);
        bool isLeaf() const { return !child[0]; }

        Node* child[2] = { nullptr, nullptr };
        Node* parent = nullptr;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        // The leaf holds a rectangle.
        bool taken = false;
        // Every leaf below is taken, so no insertion can succeed here.
        bool full = false;
        // The bitmap that fills the leaf; null when free, cut, or packed by size only.
        BitmapPtr bitmap;
    };

    Atlas() = default;
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Clears the atlas and sets the limits; false when min < 1 or max < min.
    bool init(int min, int max);
    // Adds a bitmap to pack; a second bitmap of a name already added is ignored.
    bool addImage(const BitmapPtr& bitmap);
    // Layout, blit and images in one go.
    bool finalize();
    // The three stages; each runs the earlier stages it needs.
    bool doLayout();
    bool doBlit();
    bool doImages();

    // The image of the index-th bitmap; null past the end.
    ImagePtr getImage(unsigned index) const;
    // The image of the bitmap of that name; null when there is none.
    ImagePtr getImage(const std::string& name) const;
    // The rectangle of the bitmap of that name: from the images once made,
    // from the layout before. False (outputs untouched) when unknown.
    bool getRect(const std::string& name, int& x, int& y, int& w, int& h) const;
    // Writes the atlas texture (when closed) or the canvas (after doBlit) as
    // a TGA file; true when the file was written.
    bool save(const std::string& path) const;
    // Drops bitmaps, images, texture, layout and canvas; the limits and the size stay.
    void clear();

    bool isClosed() const { return !images.empty(); }
    int getMinSize() const { return minSize; }
    int getMaxSize() const { return maxSize; }
    int getSize() const { return size; }
    const Engine::Render::TexturePtr& getTexture() const { return texture; }
    const BitmapPtr& getCanvas() const { return canvas; }
    const Node* getRoot() const { return root; }
    // The leaf that took each bitmap, in the order of the bitmaps.
    const std::vector<Node*>& getPlacements() const { return placements; }

    // The packing on its own: rectangles of the given sizes, in order, into a
    // square of side `size`, doubled after each failed try while it stays
    // within maxSize (the first try is made whatever maxSize is). Returns the
    // tree, owned by the caller, with `placements` holding the leaf of each
    // size, and leaves `size` at the side that fitted; null on failure, with
    // `placements` empty and `size` at the last side tried. Writes the
    // doLayout lines from the first try on.
    static Node* pack(const std::vector<Size>& sizes, int& size, int maxSize, std::vector<Node*>& placements);

private:
    void deleteTree();
    // The layout is missing or no longer holds every bitmap.
    bool needsLayout() const { return !root || placements.size() != bitmaps.size(); }

    int minSize = 0;
    int maxSize = 0;
    int size = 0;
    std::vector<BitmapPtr> bitmaps;
    std::map<std::string, BitmapPtr> bitmapsByName;
    Engine::Render::TexturePtr texture;
    std::vector<ImagePtr> images;
    std::map<std::string, ImagePtr> imagesByName;
    Node* root = nullptr;
    std::vector<Node*> placements;
    BitmapPtr canvas;
};

} // namespace Engine::Graphics
