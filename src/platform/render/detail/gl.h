#pragma once
// Platform-private: the OpenGL ES 3 declarations for the drawing module's own sources.

#include <GLES3/gl3.h>

#include <cstdint>

namespace bay {

/// Numbers each context the windows create; 0 while none is current. GPU objects made under another number are
/// stale: they are neither drawn nor deleted, and get uploaded again.
uint32_t GlContextGeneration();

}  // namespace bay
