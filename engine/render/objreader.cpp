/*
 * Parses OBJ text into position, uv and normal lists plus per-triangle index sets, then expands
 * each triangle into three vertices with normals and a tangent. parse() hands every mtllib path to
 * the caller's material reader and, unless only the material is wanted, passes other statements to
 * readGeometry, which appends vectors or hands f lines to readFace. A face must name existing
 * positions or the parse fails. Bad uv or normal indices are only warned about and are replaced
 * while vertices are made. makeVertices reads the finished lists without changing them.
 */
#include "engine/render/objreader.h"

#include "engine/debug/log.h"
#include "engine/render/modeltext.h"
#include "engine/utils/tokenizer.h"

#include <climits>
#include <cmath>

namespace Engine::Render {

namespace {

// Writes the error naming the file and line, then the line itself.
bool lineError(const char* message, const std::string& path, unsigned number, const std::string& line)
{
    Log::error(LOG_HERE, message, path.c_str(), number);
    Log::error(LOG_HERE, "Model.loadObj: \"%s\"", line.c_str());
    return false;
}

// Indices are 0-based here; anything below 0, including OBJ relative indices such as -1 (stored as
// -2), is never valid.
bool isIndexOf(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

bool isFinite(const Vec4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Something of huge but finite coordinates may still overflow on the way.
Vec4 finiteOrZero(const Vec4& v) { return isFinite(v) ? v : Vec4(); }

} // namespace

ObjReader::ObjReader()
{
    positions.reserve(RESERVED);
    uvs.reserve(RESERVED);
    normals.reserve(RESERVED);
}

bool ObjReader::parse(
    const std::string& text, const std::string& path, bool materialsOnly, const MaterialReader& readMaterial)
{
    ModelText statements(text);
    Log::debug(LOG_HERE, "Model.loadObj: [lines: %u]", statements.getLineCount());
    while (statements.next()) {
        const std::string& keyword = statements.getKeyword();
        // The path is the whole rest of the line, so names with blanks survive; it is joined to
        // the OBJ file's directory.
        if (keyword == "mtllib") {
            if (statements.getWordCount() < 2) {
                Log::warning(LOG_HERE, "Model.loadObj: Nie podano sciezki do materialu");
                continue;
            }
            const std::string mtlPath
                = ModelText::directoryOf(path) + ModelText::restOfLine(statements.getLine(), true);
            // In materials-only mode, the first material that reads successfully ends the parse. A
            // failed read moves on to the next mtllib, and in full mode every mtllib is read.
            if (readMaterial && readMaterial(mtlPath) && materialsOnly)
                return true;
            continue;
        }
        // The first geometry error stops the parse, with its messages already written.
        if (!materialsOnly && !readGeometry(statements, path))
            return false;
    }
    return true;
}

bool ObjReader::readGeometry(const ModelText& statements, const std::string& path)
{
    // The statements that add a vector to a list: how many numbers they
    // take (the rest of the vector stays 0) and the error for fewer.
    struct VectorStatement {
        const char* keyword;
        unsigned values;
        const char* tooFew;
        std::vector<Vec4> ObjReader::*list;
    };
    static const VectorStatement vectors[] = {
        { "v", 3, "Model.loadObj: Za malo wspolrzednych wierzcholka [\"%s\":%u]", &ObjReader::positions },
        { "vt", 2, "Model.loadObj: Za malo wspolrzednych wierzcholka (tekstura) [\"%s\":%u]",
            &ObjReader::uvs },
        { "vn", 3, "Model.loadObj: Za malo wspolrzednych wierzcholka (normalny) [\"%s\":%u]",
            &ObjReader::normals },
    };

    const std::string& keyword = statements.getKeyword();
    const std::string& line = statements.getLine();
    const unsigned number = statements.getNumber();
    const unsigned count = statements.getWordCount();
    for (const VectorStatement& vector : vectors) {
        if (keyword != vector.keyword)
            continue;
        // The count includes the keyword: "v 1 2" has 3 words against the 4 needed and fails.
        // Extra numbers, such as a w, are ignored.
        if (count < vector.values + 1)
            return lineError(vector.tooFew, path, number, line);
        // Unread components stay 0, so a vt's third value is always 0 and every stored w is 0.
        float value[3] = {};
        if (!statements.readFloats(1, vector.values, value))
            return lineError("Model.loadObj: Bledna liczba [\"%s\":%u]", path, number, line);
        (this->*vector.list).emplace_back(value[0], value[1], value[2], 0.0f);
        return true;
    }
    if (keyword == "f") {
        // Only the first three corners are read, so any corner words after them are not used.
        if (count < 4)
            return lineError(
                "Model.loadObj: Wymagane trzy wierzcholki do face'a [\"%s\":%u]", path, number, line);
        return readFace(statements, path);
    }
    return true;
}

bool ObjReader::readFace(const ModelText& statements, const std::string& path)
{
    const std::string& line = statements.getLine();
    const unsigned number = statements.getNumber();
    if (faces.size() >= MAX_FACES)
        return lineError("Model.loadObj: Zbyt wiele trojkatow [\"%s\":%u]", path, number, line);
    Face face;
    for (unsigned corner = 0; corner < 3; ++corner) {
        // "p", "p/t", "p//n", "p/t/n": empty parts stay, so "p//n" has no t.
        Tokenizer split(statements.getWord(corner + 1), "/", false);
        for (unsigned part = 0; part < 3; ++part) {
            int value = 0;
            if (!ModelText::readIndex(split.get(part), value))
                return lineError("Model.loadObj: Bledna liczba [\"%s\":%u]", path, number, line);
            // OBJ indices start at 1: "3/1/2" stores 2, 0, 1, and an empty part stores -1. INT_MIN
            // stays as it is, since subtracting 1 would overflow.
            face.index[corner * 3 + part] = value > INT_MIN ? value - 1 : INT_MIN;
        }
    }

    bool positionsOk = true;
    bool uvsOk = true;
    bool normalsOk = true;
    // A list counts as usable for this face only when all three corners index it.
    for (unsigned corner = 0; corner < 3; ++corner) {
        positionsOk = positionsOk && isIndexOf(face.index[corner * 3], positions.size());
        uvsOk = uvsOk && isIndexOf(face.index[corner * 3 + 1], uvs.size());
        normalsOk = normalsOk && isIndexOf(face.index[corner * 3 + 2], normals.size());
    }
    const unsigned positionCount = static_cast<unsigned>(positions.size());
    const unsigned uvCount = static_cast<unsigned>(uvs.size());
    const unsigned normalCount = static_cast<unsigned>(normals.size());
    // A bad position index fails the whole parse. Bad uv or normal indices only warn, once per
    // reader for each kind, and the face is kept.
    if (!positionsOk) {
        lineError(
            "Model.loadObj: Bledny lub niezdefiniowany indeks wierzcholka [\"%s\":%u]", path, number, line);
        Log::debug(
            LOG_HERE, "Model.loadObj: [verts %u][uvs %u][normals %u]", positionCount, uvCount, normalCount);
        return false;
    }
    if (!uvsOk && !warnedUv) {
        warnedUv = true;
        Log::warning(LOG_HERE, "Model.loadObj: Bledne lub niezdefiniowane wspolrzedne tekstury [\"%s\":%u]",
            path.c_str(), number);
        Log::warning(LOG_HERE, "Model.loadObj: \"%s\"", line.c_str());
        Log::debug(
            LOG_HERE, "Model.loadObj: [verts %u][uvs %u][normals %u]", positionCount, uvCount, normalCount);
    }
    if (!normalsOk && !warnedNormal) {
        warnedNormal = true;
        Log::warning(LOG_HERE,
            "Model.loadObj: Bledny lub niezdefiniowany indeks wektora normalnego [\"%s\":%u]", path.c_str(),
            number);
        Log::warning(LOG_HERE, "Model.loadObj: \"%s\"", line.c_str());
        Log::debug(
            LOG_HERE, "Model.loadObj: [verts %u][uvs %u][normals %u]", positionCount, uvCount, normalCount);
    }
    faces.push_back(face);
    return true;
}

void ObjReader::makeVertices(std::vector<Vertex>& out) const
{
    // Three vertices per face are appended after whatever out already holds.
    out.reserve(out.size() + faces.size() * 3);
    for (const Face& face : faces) {
        Vec4 position[3];
        Vec4 uv[3];
        bool uvsOk = true;
        for (unsigned corner = 0; corner < 3; ++corner) {
            const int p = face.index[corner * 3];
            position[corner] = isIndexOf(p, positions.size()) ? positions[p] : Vec4();
            uvsOk = uvsOk && isIndexOf(face.index[corner * 3 + 1], uvs.size());
        }
        // Texture coordinates are taken only when all three corners have valid ones; otherwise
        // every corner gets 0 0.
        for (unsigned corner = 0; corner < 3; ++corner)
            uv[corner] = uvsOk ? uvs[face.index[corner * 3 + 1]] : Vec4();

        // The face normal comes from the cross product of these edges; a result that is not finite
        // after the cross product or after normalising becomes 0.
        const Vec4 e1 = position[1] - position[0];
        const Vec4 e2 = position[2] - position[0];
        // A corner without a valid normal gets the face's own.
        const Vec4 faceNormal = finiteOrZero(Vec4::normalise3(finiteOrZero(Vec4::cross(e1, e2))));

        // Tangent along the texture's s axis (with the sign the shaders
        // expect); 0 without texture coordinates or for a face whose
        // coordinates do not span an area.
        Vec4 tangent;
        // Example: uvs (0,0), (1,0), (0,1) give ds1 = 1, dt1 = 0, ds2 = 0, dt2 = 1 and determinant
        // 1, so the tangent is -e1.
        if (!uvs.empty()) {
            const float ds1 = uv[1].x - uv[0].x;
            const float dt1 = uv[1].y - uv[0].y;
            const float ds2 = uv[2].x - uv[0].x;
            const float dt2 = uv[2].y - uv[0].y;
            // A face whose uvs fell back to 0 0 has determinant 0 and keeps a zero tangent, even
            // though the model has texture coordinates.
            const float determinant = ds1 * dt2 - ds2 * dt1;
            if (determinant != 0.0f && std::isfinite(determinant)) {
                const float r = 1.0f / determinant;
                tangent = finiteOrZero((e1 * dt2 - e2 * dt1) * -r);
                tangent.w = 0.0f;
            }
        }

        for (unsigned corner = 0; corner < 3; ++corner) {
            Vertex vertex;
            // Every vertex gets 0 in the extra components of its position and uv, and in its
            // normal's w, even when the normal is copied from the list.
            vertex.position = Vec4(position[corner].x, position[corner].y, position[corner].z, 0.0f);
            vertex.uv = Vec4(uv[corner].x, uv[corner].y, 0.0f, 0.0f);
            const int n = face.index[corner * 3 + 2];
            vertex.normal = isIndexOf(n, normals.size()) ? normals[n] : faceNormal;
            vertex.normal.w = 0.0f;
            vertex.tangent = tangent;
            out.push_back(vertex);
        }
    }
}

} // namespace Engine::Render
