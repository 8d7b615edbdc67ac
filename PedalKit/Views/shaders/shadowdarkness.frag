// How much of the light the shadow-casting lights lose at this point: the shadow catcher draws its
// darkness into the colour, which the picture then turns into the alpha of a black shadow.
void MAIN()
{
    // No colour of its own: Qt lays a trace of the base colour over what the light functions give,
    // a faint banded haze over the whole catcher.
    BASE_COLOR = vec4(0.0, 0.0, 0.0, 1.0);
    METALNESS = 0.0;
}

void AMBIENT_LIGHT()
{
}

void DIRECTIONAL_LIGHT()
{
    DIFFUSE += vec3(1.0 - SHADOW_CONTRIB);
}

void SPECULAR_LIGHT()
{
}
