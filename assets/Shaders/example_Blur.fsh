// Blur of a sprite's picture: a tent-weighted average of (2n + 1)^2 samples, n = sampleNum (at most 8),
// spread evenly over blurRadius pixels on each side. Loops have constant bounds, as GLSL ES 1.00 asks.
// Half floats cannot address the pixels of a large picture: ask for full precision wherever it exists.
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
uniform vec2 resolution;  // texture size in pixels
uniform float blurRadius; // pixels
uniform float sampleNum;  // samples on each side of the centre

const int kMaxSamples = 8;

vec4 blur(vec2 p)
{
    float n = min(floor(sampleNum), float(kMaxSamples));
    if (blurRadius <= 0.0 || n < 1.0) {
        return texture2D(u_texture, p);
    }
    vec2 unit = vec2(blurRadius / n) / resolution;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int i = -kMaxSamples; i <= kMaxSamples; ++i) {
        float fi = float(i);
        if (abs(fi) > n) continue;
        float wx = n + 1.0 - abs(fi);
        for (int j = -kMaxSamples; j <= kMaxSamples; ++j) {
            float fj = float(j);
            if (abs(fj) > n) continue;
            float w = wx * (n + 1.0 - abs(fj));
            sum += texture2D(u_texture, p + vec2(fi, fj) * unit) * w;
            total += w;
        }
    }
    return sum / total;
}

void main()
{
    gl_FragColor = blur(v_texCoord) * v_fragmentColor;
}
