// The camera of the draw: view, then projection (binding point 0).
layout(std140) uniform Uniforms {
    mat4 view;
    mat4 projection;
};
