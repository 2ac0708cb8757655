// The OpenGL entry points of the desktop layer. Code here keeps to what OpenGL 3.3 core and
// OpenGL ES 3.0 share, so CW_GLES (phones) swaps the header and nothing else. On the desktop
// the functions come straight from libOpenGL (GLVND), which serves GLX and EGL contexts alike.
#pragma once

#if defined(CW_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
