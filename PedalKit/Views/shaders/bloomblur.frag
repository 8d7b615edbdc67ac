// One direction of a Gaussian blur over the half-size light. The camera's radius is where the glow
// has fallen to about a seventh (two standard deviations), in pixels of the picture: half as many
// here.
void MAIN()
{
    vec2 step = blurDirection / vec2(textureSize(INPUT, 0));
    float sigma = max(0.25 * bloomRadius, 0.5);
    int reach = min(int(ceil(3.0 * sigma)), 64);
    vec4 sum = texture(INPUT, INPUT_UV);
    float total = 1.0;
    // Two neighbouring texels in one read: the buffer's linear filter weighs them, read between
    // them at the point their weights divide; half the reads of one per texel.
    for (int i = 1; i <= reach; i += 2) {
        float near = float(i), far = near + 1.0;
        float wNear = exp(-0.5 * near * near / (sigma * sigma));
        float wFar = i < reach ? exp(-0.5 * far * far / (sigma * sigma)) : 0.0;
        float w = wNear + wFar;
        float d = (near * wNear + far * wFar) / w;
        sum += w * (texture(INPUT, INPUT_UV + d * step) + texture(INPUT, INPUT_UV - d * step));
        total += 2.0 * w;
    }
    FRAGCOLOR = sum / total;
}
