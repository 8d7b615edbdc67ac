// The scene's light as the lights and materials leave it, before any tone mapping. The environment
// tone maps linearly rather than not at all: only then does Qt lay the room's exposure on its image
// light, and it lays it on what a material reflects of it, as in a picture without bloom (a room
// picture exposed beforehand cannot do that, on metals least of all). The linear tone mapping does
// nothing else but encode each sample with Qt's approximation of sRGB, which this pass undoes.

// Qt's encoding is a·u⁴ + b·u² − c·u of u = light^⅛. It rises from where it crosses 0, u = 0.4163
// (light 0.0009); what it took below 0 no picture shows.
float lightOf(float shown)
{
    const float a = 0.585122381, b = 0.783140355, c = 0.368262736;
    if (shown <= 0.0)
        return 0.0;
    // Newton's steps on u: the curve is convex where it rises, so after the first they close in
    // from above; four, from the guess of a gamma of 2.2, come to a float's precision.
    float u = max(pow(shown, 0.275), 0.4163);
    for (int i = 0; i < 4; ++i)
        u -= (((a * u * u + b) * u - c) * u - shown) / ((4.0 * a * u * u + 2.0 * b) * u - c);
    u *= u;
    u *= u;
    return u * u;
}

void MAIN()
{
    vec4 scene = texture(INPUT, INPUT_UV);
    vec3 shown = scene.a > 0.0 ? scene.rgb / scene.a : vec3(0.0);
    vec3 light = vec3(lightOf(shown.r), lightOf(shown.g), lightOf(shown.b));
    FRAGCOLOR = vec4(light * scene.a, scene.a);
}
