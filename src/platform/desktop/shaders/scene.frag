// Material colour times main texture, lit by a sky/ground ambient and one key light from the
// upper left, in front of the model, so that each of a block's six faces has its own shade.
// uGridCells > 0 draws the plane as a grid of that many cells a side (anti-aliased lines).
in vec3 vNormal;
in vec2 vUv;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uGridCells;

layout(location = 0) out vec4 fragColor;

const vec3 kKeyLight = vec3(-0.4104, 0.7295, -0.5472);  // unit vector towards the light

float shade(vec3 n) {
    float ambient = 0.52 + 0.18 * (0.5 + 0.5 * n.y);
    float key = 0.38 * max(dot(n, kKeyLight), 0.0);
    float fill = 0.10 * max(n.x, 0.0) + 0.04 * max(n.z, 0.0);
    return ambient + key + fill;
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    if (uGridCells > 0.0) {
        vec2 cell = vUv * uGridCells;
        vec2 width = fwidth(cell);
        // Distance to the nearest cell edge, in screen pixels, for each axis.
        vec2 edge = abs(fract(cell + 0.5) - 0.5) / max(width, vec2(1e-5));
        float line = 1.0 - clamp(min(edge.x, edge.y) - 0.5, 0.0, 1.0);
        // The outer border a little stronger, so the grid's extent reads at a glance.
        vec2 outer = min(cell, uGridCells - cell) / max(width, vec2(1e-5));
        float border = 1.0 - clamp(min(outer.x, outer.y) - 1.0, 0.0, 1.0);
        base.rgb = mix(base.rgb, base.rgb * 0.62, max(line * 0.85, border));
        fragColor = vec4(base.rgb * mix(1.0, shade(n), 0.35), base.a);
        return;
    }
    fragColor = vec4(base.rgb * shade(n), base.a);
}
