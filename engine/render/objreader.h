// ObjReader: the geometry of a Wavefront OBJ text and the triangles made of
// it.
//
// parse() walks the statements of the text (engine/render/modeltext.h:
// split at CR and LF, empty lines, lines of one character and lines starting
// with "#" skipped) and reads the statements v, vt, vn and f into four lists; every mtllib statement is
// handed to a callback that reads the MTL file. A face takes the first three
// corners of its f line ("p", "p/t", "p//n" or "p/t/n", counted from 1 in
// the file and stored less 1). The file is outside input: a line with too
// few values, a number that is not one or not finite, a position index that
// is missing, negative or not yet defined, and more triangles than the
// vertex cache can hold each fail the parse with log lines naming the line;
// faces with invalid texture-coordinate or normal indices stay, with one
// warning of each kind per file. makeVertices() turns the faces into
// 64-byte vertices, three per face, and never reads outside the lists.
// Needs the log, ModelText and the tokenizer; no GL.
#pragma once

#include "engine/math/vec4.h"
#include "engine/render/vertex.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine::Render {

class ModelText;

class ObjReader {
public:
    // Per corner: position, texture-coordinate and normal index, 0-based;
    // -1 where the corner gives none.
    struct Face {
        int index[9];
    };

    // Reads the MTL file of that path (already resolved against the OBJ
    // file's directory); true when the file could be read.
    using MaterialReader = std::function<bool(const std::string& mtlPath)>;

    // One triangle is three vertices, and a cache file holds at most
    // 100000 vertices.
    static constexpr unsigned MAX_FACES = 33333;
    static constexpr unsigned RESERVED = 1024;

    ObjReader();

    // With materialsOnly only mtllib statements are looked at, and the first
    // MTL file read ends the walk. False after the error lines of a
    // malformed statement; the lists keep what was read before it.
    bool parse(const std::string& text, const std::string& path, bool materialsOnly,
        const MaterialReader& readMaterial);

    // Three vertices per face, in face and corner order, appended to out.
    void makeVertices(std::vector<Vertex>& out) const;

    const std::vector<Vec4>& getPositions() const { return positions; }
    const std::vector<Vec4>& getUvs() const { return uvs; }
    const std::vector<Vec4>& getNormals() const { return normals; }
    const std::vector<Face>& getFaces() const { return faces; }

private:
    // One v, vt, vn or f statement (others are ignored); false after the
    // error lines of a malformed one.
    bool readGeometry(const ModelText& statements, const std::string& path);
    bool readFace(const ModelText& statements, const std::string& path);

    std::vector<Vec4> positions;
    std::vector<Vec4> uvs;
    std::vector<Vec4> normals;
    std::vector<Face> faces;
    bool warnedUv = false;
    bool warnedNormal = false;
};

} // namespace Engine::Render
