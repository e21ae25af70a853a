// The renderer's batched draws: the quads of sprites and images, lines and
// polygons of many draws in one stream, each vertex bringing the model
// matrix and the colour of its draw. A textured vertex draws what
// default_image.glsl draws (the texture on unit 0 tinted by the colour,
// placed by the model matrix, fragments of next to no opacity discarded),
// a flat one what default_primitive.glsl draws (the colour alone, under the
// identity as model matrix), with the same arithmetic, so that a batched
// draw gives the pixels of a single one. Keep the three alike.
#pragma dravnoke vertex
#version 330 core
#pragma dravnoke include uniforms.glsl
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in float a_textured;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
out vec2 v_uv;
noperspective out vec4 v_color;
noperspective out float v_textured;
void main()
{
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    v_uv = a_uv;
    v_color = a_color;
    v_textured = a_textured;
    gl_Position = projection * view * model * vec4(a_position, 1.0);
}

#pragma dravnoke fragment
#version 330 core
const float NEARLY_TRANSPARENT = 4.0 / 255.0;
uniform sampler2D u_texture;
in vec2 v_uv;
noperspective in vec4 v_color;
noperspective in float v_textured;
out vec4 o_color;
void main()
{
    vec4 texel = texture(u_texture, v_uv);
    bool textured = v_textured > 0.5;
    vec4 colour = (textured ? texel : vec4(1.0)) * v_color;
    if (textured && colour.a < NEARLY_TRANSPARENT)
        discard;
    o_color = colour;
}
