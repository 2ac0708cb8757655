// One mesh drawn once per instance; the model matrix comes per instance (attributes 3..6).
// aLight is the light reaching a vertex (lattice faces shade their corners; meshes without it
// read the constant 1).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in float aLight;

uniform mat4 uViewProjection;

out vec3 vNormal;
out vec2 vUv;
out float vLight;

void main() {
    // Blocks scale uniformly, so the model matrix turns normals well enough.
    vNormal = mat3(aModel) * aNormal;
    vUv = aUv;
    vLight = aLight;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
