// Textured quads, sprites and images: the drawn texture (unit 0) tinted by
// u_color, placed by u_model under the camera of the "Uniforms" block.
//
// Fragments of next to no opacity are discarded instead of drawn. Drawn,
// they would still write depth: the world layer draws overlapping
// billboards with the depth test on and in no order of distance, so a
// sprite's transparent margin would hide whatever is drawn behind it later.
// The limit (4 of 255) drops only what blending would hardly show, so
// soft edges and translucent tints are drawn as before.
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
const float NEARLY_TRANSPARENT = 4.0 / 255.0;
uniform sampler2D u_texture;
uniform vec4 u_color;
in vec2 v_uv;
out vec4 o_color;
void main()
{
    vec4 colour = texture(u_texture, v_uv) * u_color;
    if (colour.a < NEARLY_TRANSPARENT)
        discard;
    o_color = colour;
}
