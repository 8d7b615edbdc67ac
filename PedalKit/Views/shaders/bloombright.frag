// The light over the threshold, at half size. The scene's colours come premultiplied by their
// cover; the threshold holds for the brightest channel of the colour itself, so a saturated lamp
// (a red LED) glows as a white one of the same strength does. Each of the four texels a half-size
// texel covers is cut on its own: averaging first would dim a one-pixel highlight under it.
vec3 overThreshold(vec4 c)
{
    vec3 colour = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    float top = max(colour.r, max(colour.g, colour.b));
    return top > bloomThreshold ? c.rgb * ((top - bloomThreshold) / top) : vec3(0.0);
}

void MAIN()
{
    vec2 texel = 0.5 / vec2(textureSize(INPUT, 0));
    vec3 sum = overThreshold(texture(INPUT, INPUT_UV + vec2(-texel.x, -texel.y)))
             + overThreshold(texture(INPUT, INPUT_UV + vec2(texel.x, -texel.y)))
             + overThreshold(texture(INPUT, INPUT_UV + vec2(-texel.x, texel.y)))
             + overThreshold(texture(INPUT, INPUT_UV + vec2(texel.x, texel.y)));
    FRAGCOLOR = vec4(0.25 * sum, 1.0);
}
