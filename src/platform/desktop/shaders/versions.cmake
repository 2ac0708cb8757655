# The first lines of every shader, one per GLSL dialect: the sources under shaders/ carry none.
# The build embeds these into ShaderProgram; tests/shaders compiles each source with each.
set(CW_GLSL_HEADER_GL "#version 330 core\n")
# ES has no default float precision in fragment shaders; highp is what every ES 3.0 GPU has.
set(CW_GLSL_HEADER_ES "#version 300 es\nprecision highp float;\n")
