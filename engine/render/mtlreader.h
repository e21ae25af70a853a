// MtlReader: the first material of a Wavefront MTL text.
//
// The statements are walked like the OBJ reader's (engine/render/modeltext.h).
// Lines before the first newmtl are ignored and a second newmtl ends the
// reading with a warning. Ka, Kd, Ks, Ns and d set the values of the Material they
// name (everything else stays as it was); map_Kd, map_Bump and shader give
// file paths, resolved against the MTL file's directory, for the caller to
// load. A statement with too few values or a value that is not a finite
// number is only warned about and skipped, and leaves every value of the
// statement as it was. Needs the log and ModelText; no GL.
#pragma once

#include "engine/render/material.h"

#include <string>

namespace Engine::Render {

class MtlReader {
public:
    // Reads the text of the MTL file path into material and the paths below.
    void parse(const std::string& text, const std::string& path, Material& material);

    // The diffuse texture (map_Kd), the normal map (map_Bump) and the shader
    // source (shader); empty when the material names none.
    std::string diffuseMap;
    std::string normalMap;
    std::string shader;
};

} // namespace Engine::Render
