// The scene's light with the glow added, tone mapped once with the filmic curve the views use
// without bloom and encoded as Qt encodes it there; the ground goes under it as it is, lit only by
// the glow.
#include "tonemapping.glsllib"

vec3 filmicCurve(vec3 x)
{
    const float A = 0.15, B = 0.50, C = 0.10, D = 0.20, E = 0.02, F = 0.30;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}

vec3 toneMapped(vec3 light)
{
    vec3 shown = filmicCurve(2.0 * light) / filmicCurve(vec3(11.2));
    return qt_linearTosRGB(clamp(shown, 0.0, 1.0));
}

void MAIN()
{
    vec4 scene = texture(INPUT, INPUT_UV);
    vec3 added = bloomIntensity * texture(glow, INPUT_UV).rgb;
    vec3 colour = scene.a > 0.0 ? scene.rgb / scene.a : vec3(0.0);
    vec3 lit = toneMapped(colour + added);
    // The glow over the ground, as light laid over it: as opaque as its brightest channel.
    vec3 halo = toneMapped(added);
    float haloCover = max(halo.r, max(halo.g, halo.b));
    vec4 under = vec4(halo, haloCover) + ground * (1.0 - haloCover);
    FRAGCOLOR = vec4(lit, 1.0) * scene.a + under * (1.0 - scene.a);
}
