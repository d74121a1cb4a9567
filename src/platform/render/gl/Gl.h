#pragma once
// GLES 3.0 for the renderer's own sources (never included by game code).

#include <GLES3/gl3.h>
