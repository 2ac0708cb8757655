// One mesh drawn once per instance; the model matrix comes per instance (attributes 3..6).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;

uniform mat4 uViewProjection;

out vec3 vNormal;
out vec2 vUv;

void main() {
    // Blocks scale uniformly, so the model matrix turns normals well enough.
    vNormal = mat3(aModel) * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
