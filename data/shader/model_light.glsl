// Shading of models (fragment code): the directional light of the "Light"
// block (binding point 1: the direction towards the light, in world
// coordinates, and its colour) on the material of the "Material" block
// (binding point 2). Without a light (a zero light colour) a model shows its
// plain colour. Needs the "Uniforms" block (uniforms.glsl) for the camera.
layout(std140) uniform Light {
    vec4 lightDirection;
    vec4 lightColour;
};
layout(std140) uniform Material {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    float specularExponent;
    float opacity;
};

// albedo and alpha of the surface, its normal and position in view space.
vec4 shade(vec3 albedo, float alpha, vec3 normal, vec3 position)
{
    // A material without a d statement holds 0 there: such a model is opaque.
    float a = alpha * (opacity > 0.0 ? opacity : 1.0);
    if (dot(lightColour.rgb, lightColour.rgb) == 0.0)
        return vec4(albedo, a);
    vec3 l = normalize(mat3(view) * lightDirection.xyz);
    vec3 n = dot(normal, normal) > 0.0 ? normalize(normal) : l;
    // An orthographic projection looks along -z everywhere.
    vec3 v = projection[3][3] == 1.0 ? vec3(0.0, 0.0, 1.0) : normalize(-position);
    float lambert = max(dot(n, l), 0.0);
    vec3 colour = albedo * (ambient.rgb + lightColour.rgb * lambert);
    if (lambert > 0.0) {
        vec3 h = normalize(l + v);
        colour += specular.rgb * lightColour.rgb * pow(max(dot(n, h), 0.0), max(specularExponent, 1.0));
    }
    return vec4(colour, a);
}
