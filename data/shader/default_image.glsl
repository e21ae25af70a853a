// Textured quads, sprites and images: the drawn texture (unit 0) tinted by
// u_color, placed by u_model under the camera of the "Uniforms" block.
#pragma dravnoke vertex
#version 330 core
#pragma dravnoke include uniforms.glsl
uniform mat4 u_model;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main()
{
    v_uv = a_uv;
    gl_Position = projection * view * u_model * vec4(a_position, 1.0);
}

#pragma dravnoke fragment
#version 330 core
uniform sampler2D u_texture;
uniform vec4 u_color;
in vec2 v_uv;
out vec4 o_color;
void main()
{
    o_color = texture(u_texture, v_uv) * u_color;
}
