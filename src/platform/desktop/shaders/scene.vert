// Blocks, the grid and any other mesh: one instance per renderer, its model matrix per instance.
// Lighting is done in the engine's world frame, so the light stays put while the view turns.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;

uniform mat4 uViewProjection;

out vec3 vNormal;
out vec2 vUv;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
