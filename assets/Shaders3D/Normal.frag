// Diffuse lighting of a flat sprite from a normal map: the light sits at a point in the sprite's local space,
// the normal map gives each pixel's surface direction, u_kBump scales how strongly the bumps show.
#ifdef GL_ES
precision mediump float;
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
    normal.y = -normal.y; // texture rows run downwards, local space upwards
    normal = normalize(normal);

    vec4 pixelPos = vec4(v_texCoord.x * u_contentSize.x, (1.0 - v_texCoord.y) * u_contentSize.y, 0.0, 1.0);
    vec3 toLight = normalize(u_lightPosInLocalSpace.xyz - pixelPos.xyz);
    float diffuse = max(dot(normal, toLight), 0.0);

    vec3 lit = texColor.rgb * (vec3(0.35) + u_diffuseL * diffuse);
    gl_FragColor = vec4(lit, texColor.a) * v_fragmentColor;
}
