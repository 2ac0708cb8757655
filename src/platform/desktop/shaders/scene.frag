// Material colour times its texture, lit by one directional light and an ambient term.
// The light's direction has three different components, so each of a cube's six faces
// gets its own shade.
in vec3 vNormal;
in vec2 vUv;
in float vLight;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uGridCells;  // > 0: draw a grid of that many cells a side over the uv square

out vec4 fragColor;

const vec3 kToLight = vec3(0.3, 0.8, -0.5);  // world space: up, towards the camera, a little right
const float kAmbient = 0.35;

void main() {
    vec3 n = normalize(vNormal);
    // Half-Lambert: faces turned away still differ from one another.
    float diffuse = 0.5 + 0.5 * dot(n, normalize(kToLight));
    float shade = kAmbient + (1.0 - kAmbient) * diffuse;
    vec4 base = uColor * texture(uTexture, vUv);
    if (uGridCells > 0.0) {
        vec2 cell = vUv * uGridCells;
        vec2 edge = abs(fract(cell - 0.5) - 0.5) / max(fwidth(cell), vec2(1e-4));
        float line = 1.0 - clamp(min(edge.x, edge.y) - 0.5, 0.0, 1.0);
        base.rgb = mix(base.rgb, base.rgb * 0.55, line);
    }
    fragColor = vec4(base.rgb * (shade * vLight), base.a);
}
