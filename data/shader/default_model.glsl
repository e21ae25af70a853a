// Textured models: the diffuse texture (u_texture, tinted by the material's
// diffuse colour) shaded by model_light.glsl, tinted by u_color, placed by
// u_model under the camera of the "Uniforms" block.
#pragma dravnoke vertex
#version 330 core
#pragma dravnoke include uniforms.glsl
uniform mat4 u_model;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec3 a_normal;
layout(location = 3) in vec3 a_tangent;
out vec2 v_uv;
out vec3 v_normal;
out vec3 v_position;
void main()
{
    mat4 modelView = view * u_model;
    vec4 position = modelView * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_normal = transpose(inverse(mat3(modelView))) * a_normal;
    v_position = position.xyz;
    gl_Position = projection * position;
}

#pragma dravnoke fragment
#version 330 core
#pragma dravnoke include uniforms.glsl
#pragma dravnoke include model_light.glsl
uniform sampler2D u_texture;
uniform vec4 u_color;
in vec2 v_uv;
in vec3 v_normal;
in vec3 v_position;
out vec4 o_color;
void main()
{
    // OBJ texture coordinates start at the bottom row of the image, the
    // engine's textures at the top one.
    vec4 texel = texture(u_texture, vec2(v_uv.x, 1.0 - v_uv.y));
    o_color = shade(texel.rgb * diffuse.rgb, texel.a, v_normal, v_position) * u_color;
}
