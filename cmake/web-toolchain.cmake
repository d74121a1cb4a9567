# The web build's toolchain: Debian's emscripten, with its cache of system libraries in the
# project's cache folder (outside the clone) instead of the read-only one under /usr/share.
if(DEFINED ENV{ROLLOVER_CACHE})
  set(ROLLOVER_WEB_CACHE "$ENV{ROLLOVER_CACHE}/web")
else()
  set(ROLLOVER_WEB_CACHE "$ENV{HOME}/.cache/rollover/web")
endif()
set(ROLLOVER_WEB_CACHE "${ROLLOVER_WEB_CACHE}" CACHE PATH "scripts/web/deps.sh's cache folder")
# For the compiler checks run while configuring; the build's compile and link lines get the same
# settings through the launchers set in CMakeLists.txt.
set(ENV{EM_CACHE} "${ROLLOVER_WEB_CACHE}/em-cache")
set(ENV{EM_FROZEN_CACHE} "")
set(ENV{NODE_PATH} /usr/share/nodejs)

if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(ROLLOVER_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN_ROOT}")
else()
  set(ROLLOVER_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
if(NOT EXISTS "${ROLLOVER_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "emscripten is not installed in ${ROLLOVER_EMSCRIPTEN_ROOT}: run scripts/deps.sh --web")
endif()
include("${ROLLOVER_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
