// Box-weighted blur of a sprite's texture: averages a (2n+1)^2 grid of samples spaced so the grid spans
// blurRadius pixels, with weights falling off linearly from the centre.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform vec2 resolution;  // texture size in pixels
uniform float blurRadius; // pixels
uniform float sampleNum;  // samples per side of the centre

vec4 blur(vec2 p)
{
    if (blurRadius <= 0.0 || sampleNum <= 0.0) {
        return texture2D(u_texture, p);
    }
    vec4 col = vec4(0.0);
    vec2 unit = 1.0 / resolution;
    float r = blurRadius;
    float step = r / sampleNum;
    float count = 0.0;
    for (float x = -r; x <= r; x += step) {
        for (float y = -r; y <= r; y += step) {
            float weight = (r - abs(x)) * (r - abs(y));
            col += texture2D(u_texture, p + vec2(x * unit.x, y * unit.y)) * weight;
            count += weight;
        }
    }
    return count > 0.0 ? col / count : texture2D(u_texture, p);
}

void main()
{
    gl_FragColor = blur(v_texCoord) * v_fragmentColor;
}
