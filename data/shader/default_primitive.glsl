// Lines and polygons: one flat colour (u_color) at positions given in the
// coordinates of the camera of the "Uniforms" block.
#pragma dravnoke vertex
#version 330 core
#pragma dravnoke include uniforms.glsl
layout(location = 0) in vec3 a_position;
void main()
{
    gl_Position = projection * view * vec4(a_position, 1.0);
}

#pragma dravnoke fragment
#version 330 core
uniform vec4 u_color;
out vec4 o_color;
void main()
{
    o_color = u_color;
}
