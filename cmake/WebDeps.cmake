# The web build's third-party libraries, as scripts/web/deps.sh built them into the cache, under
# the same target names the desktop build finds on the system. The script runs first when this
# version of it has not built them yet (a few minutes once per machine).
file(SHA256 "${PROJECT_SOURCE_DIR}/scripts/web/deps.sh" _deps_hash)
string(SUBSTRING "${_deps_hash}" 0 16 _deps_hash)
set(_manifest "${ROLLOVER_WEB_CACHE}/prefix/web-${_deps_hash}.cmake")
if(NOT EXISTS "${_manifest}")
  message(STATUS "Building the web's third-party libraries (scripts/web/deps.sh)")
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/web/deps.sh" RESULT_VARIABLE _deps_result)
  if(NOT _deps_result EQUAL 0 OR NOT EXISTS "${_manifest}")
    message(FATAL_ERROR "scripts/web/deps.sh failed; see its messages above")
  endif()
endif()
include("${_manifest}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_manifest}")

function(rollover_web_library target include)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include}"
                                             INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

# Header-only libraries from their Debian -dev packages, each seen through a folder of its own so
# that the rest of /usr/include stays out of the web build.
set(_headers "${CMAKE_BINARY_DIR}/web_headers")
file(MAKE_DIRECTORY "${_headers}")
foreach(_folder nlohmann glm)
  if(NOT EXISTS "/usr/include/${_folder}")
    message(FATAL_ERROR "/usr/include/${_folder} is missing: run scripts/deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${_folder}" "${_headers}/${_folder}" SYMBOLIC)
endforeach()
rollover_web_library(nlohmann_json::nlohmann_json "${_headers}")
rollover_web_library(glm::glm "${_headers}")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

rollover_web_library(SDL2::SDL2 "${ROLLOVER_WEB_SDL2}/include/SDL2" "${ROLLOVER_WEB_SDL2}/lib/libSDL2.a")
rollover_web_library(ICU::uc "${ROLLOVER_WEB_ICU}/include" "${ROLLOVER_WEB_ICU}/lib/libicuuc.a"
                     "${ROLLOVER_WEB_ICU}/lib/libicudata.a")
rollover_web_library(PkgConfig::HARFBUZZ "${ROLLOVER_WEB_HARFBUZZ}/include/harfbuzz"
                     "${ROLLOVER_WEB_HARFBUZZ}/lib/libharfbuzz.a")
rollover_web_library(PkgConfig::IMGUI "${ROLLOVER_WEB_IMGUI}/include/imgui" "${ROLLOVER_WEB_IMGUI}/lib/libimgui.a")
set(IMGUI_INCLUDE_DIRS "${ROLLOVER_WEB_IMGUI}/include/imgui")
set(BULLET_INCLUDE_DIRS "${ROLLOVER_WEB_BULLET}/include/bullet")
set(BULLET_LIBRARIES "${ROLLOVER_WEB_BULLET}/lib/libBulletDynamics.a" "${ROLLOVER_WEB_BULLET}/lib/libBulletCollision.a"
                     "${ROLLOVER_WEB_BULLET}/lib/libLinearMath.a")
