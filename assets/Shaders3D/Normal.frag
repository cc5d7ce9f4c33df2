// Diffuse lighting of a flat sprite from a normal map. The light sits at a point in the sprite's local
// space (points, origin bottom left, z towards the viewer); the normal map gives each pixel's surface
// direction (red +x, green +y towards the picture's top, blue +z); u_kBump scales how strongly the
// slopes show. A pixel facing the light gets the texture times the light's colour; one facing away, black.
// Distances in points, squared, overflow half floats: ask for full precision wherever it exists.
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform sampler2D u_normalMap;
uniform float u_kBump;
uniform vec4 u_lightPosInLocalSpace;
uniform vec2 u_contentSize;
uniform vec3 u_diffuseL;

void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    vec3 normal = texture2D(u_normalMap, v_texCoord).rgb * 2.0 - 1.0;
    normal.xy *= u_kBump;
    normal = normalize(normal);

    // Texture rows run downwards, local space upwards.
    vec3 pixelPos = vec3(v_texCoord.x * u_contentSize.x, (1.0 - v_texCoord.y) * u_contentSize.y, 0.0);
    vec3 toLight = normalize(u_lightPosInLocalSpace.xyz - pixelPos);
    float diffuse = max(dot(normal, toLight), 0.0);

    gl_FragColor = vec4(texColor.rgb * u_diffuseL * diffuse, texColor.a) * v_fragmentColor;
}
