// Models without a texture: the material's diffuse colour shaded by
// model_light.glsl, tinted by u_color, placed by u_model under the camera of
// the "Uniforms" block.
#pragma dravnoke vertex
#version 330 core
#pragma dravnoke include uniforms.glsl
uniform mat4 u_model;
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec3 a_normal;
out vec3 v_normal;
out vec3 v_position;
void main()
{
    mat4 modelView = view * u_model;
    vec4 position = modelView * vec4(a_position, 1.0);
    v_normal = transpose(inverse(mat3(modelView))) * a_normal;
    v_position = position.xyz;
    gl_Position = projection * position;
}

#pragma dravnoke fragment
#version 330 core
#pragma dravnoke include uniforms.glsl
#pragma dravnoke include model_light.glsl
uniform vec4 u_color;
in vec3 v_normal;
in vec3 v_position;
out vec4 o_color;
void main()
{
    o_color = shade(diffuse.rgb, 1.0, v_normal, v_position) * u_color;
}
