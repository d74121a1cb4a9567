#!/usr/bin/env bash
# Builds the web build's third-party libraries with emscripten from Debian's source packages and
# installs them into a cache outside the clone, so that clean clones on the same machine reuse them:
#
#   ${ROLLOVER_CACHE:-$HOME/.cache/rollover}/web/
#     em-cache/   emscripten's own system libraries (EM_CACHE), built once on first use
#     src/        the unpacked Debian sources, one folder per source package and version
#     prefix/     one folder per library: <name>-<Debian version>-<key>, where the key hashes this
#                 script and the emscripten version, so a change to either rebuilds; and
#                 web-<script hash>.cmake, which tells cmake/web-toolchain.cmake where they are
#
# Nothing is fetched but Debian's own source packages (emscripten's "ports" are never used). The
# libraries: SDL2 (its emscripten video, audio and event back ends; GLES 3 is WebGL 2), Bullet's
# collision, dynamics and linear math, ICU's common library with no data (case mapping and bidi
# need only the properties compiled into it), HarfBuzz without FreeType (it shapes with its own
# OpenType font functions), and Dear ImGui's core for the developer windows.
#
#   scripts/web/deps.sh            build what is missing, then print the prefix file
#   ROLLOVER_JOBS=N                parallel compile jobs (default: the number of cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cache="${ROLLOVER_CACHE:-$HOME/.cache/rollover}/web"
jobs="${ROLLOVER_JOBS:-$(nproc)}"

log() { echo "web deps: $*" >&2; }
fail() {
  echo "web deps: error: $*" >&2
  exit 1
}

command -v emcc >/dev/null || fail "emcc is missing; run scripts/deps.sh --web"
command -v dpkg-source >/dev/null || fail "dpkg-source is missing; run scripts/deps.sh --web"

# Debian's emscripten freezes its cache in /usr/share; ours lives in the cache folder and may grow.
export EM_CACHE="$cache/em-cache" EM_FROZEN_CACHE=""
mkdir -p "$EM_CACHE" "$cache/src" "$cache/prefix" "$cache/build"

script_hash="$(sha256sum "$0" | cut -c1-16)"
em_version="$(emcc --version | head -n 1)"
key="$(printf '%s\n%s\n' "$script_hash" "$em_version" | sha256sum | cut -c1-12)"
cflags="-O2 -DNDEBUG"

# The Debian source lists: deb-src lines for the suites the machine installs from, when it has none.
ensure_deb_src() {
  if apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx 'Sources'; then return; fi
  local list=/etc/apt/sources.list.d/rollover-deb-src.sources
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  log "adding Debian source lists ($list)"
  local suites
  suites="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  [ -n "$suites" ] || fail "cannot tell the Debian release from /etc/os-release"
  $sudo tee "$list" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suites $suites-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $suites-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo apt-get update -qq || fail "apt-get update failed after adding $list"
}

# The source package and version that built the installed binary package $1 (whose headers the
# desktop build uses), so that the web build compiles the same code: "name version".
installed_source() {
  dpkg-query -W -f='${source:Package} ${source:Version}' "$1" 2>/dev/null ||
    fail "$1 is not installed; run scripts/deps.sh"
}

# Unpacks source package `src` at `version` into the cache once; prints its folder.
fetch_source() {
  local src="$1" version="$2"
  local dir="$cache/src/${src}_${version}"
  if [ ! -f "$dir/.unpacked" ]; then
    ensure_deb_src
    log "fetching the Debian source of $src $version"
    local tmp
    tmp="$(mktemp -d "$cache/src/.fetch.XXXXXX")"
    (cd "$tmp" && apt-get source -qq --download-only "$src=$version" >/dev/null 2>&1) ||
      fail "apt-get source $src=$version failed (are the deb-src lines and the network there?)"
    (cd "$tmp" && dpkg-source -x --no-check ./*.dsc src >/dev/null) || fail "dpkg-source could not unpack $src"
    rm -rf "$dir"
    mv "$tmp/src" "$dir"
    rm -rf "$tmp"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Runs build step $3 for library $1, from the source of the installed binary package $2, unless its prefix
# is there; the step installs into the folder it is given, which becomes the prefix only when the
# step succeeds. Sets the variable named prefix_<name> to the prefix.
step() {
  local name="$1" fn="$3" src version
  read -r src version <<<"$(installed_source "$2")"
  local prefix="$cache/prefix/$name-$version-$key"
  if [ ! -f "$prefix/.done" ]; then
    local source build start
    source="$(fetch_source "$src" "$version")"
    build="$cache/build/$name-$key"
    rm -rf "$build" "$prefix.tmp"
    mkdir -p "$build" "$prefix.tmp/include" "$prefix.tmp/lib"
    log "building $name ($src $version) with $jobs jobs; log in $build/log.txt"
    start=$SECONDS
    if ! (cd "$build" && "$fn" "$source" "$prefix.tmp") >"$build/log.txt" 2>&1; then
      tail -n 40 "$build/log.txt" >&2
      fail "building $name failed; the whole log is $build/log.txt"
    fi
    if ! compgen -G "$prefix.tmp/lib/*.a" >/dev/null || ! compgen -G "$prefix.tmp/include/*" >/dev/null; then
      fail "building $name installed no library or headers; the log is $build/log.txt"
    fi
    log "built $name in $((SECONDS - start)) s"
    rm -rf "$prefix"
    mv "$prefix.tmp" "$prefix"
    touch "$prefix/.done"
    rm -rf "$build"
  fi
  printf -v "prefix_$name" '%s' "$prefix"
}

emcmake_build() {
  local source="$1" out="$2"
  shift 2
  emcmake cmake -S "$source" -B . -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" "$@"
}

# Builds a CMake project of our own for a library whose build system does not suit: the project's
# body comes on stdin, the build folder is the current one.
own_cmake_build() {
  local out="$1" name="$2" language="$3"
  mkdir -p cmake
  {
    printf 'cmake_minimum_required(VERSION 3.13)\nproject(%s %s)\n' "$name" "$language"
    cat
  } >cmake/CMakeLists.txt
  emcmake_build cmake "$out"
  cmake --build . -j "$jobs"
}

# SDL's own configuration for emscripten (include/SDL_config_emscripten.h) and the sources of the
# subsystems it enables: SDL's CMake would spend many minutes probing the compiler for the same
# answers. No threads: a browser runs the game's loop on its main thread (threads would need
# SharedArrayBuffer and the page headers that allow it).
build_sdl2() {
  local source="$1" out="$2"
  own_cmake_build "$out" sdl2 C <<EOF
set(dirs . atomic audio audio/disk audio/dummy audio/emscripten cpuinfo events file filesystem/emscripten
    haptic haptic/dummy hidapi joystick joystick/emscripten loadso/dlopen locale locale/emscripten misc
    misc/emscripten power power/emscripten render render/opengles2 render/software sensor sensor/dummy
    stdlib thread thread/generic timer timer/unix video video/emscripten video/yuv2rgb)
set(sources)
foreach(dir \${dirs})
  file(GLOB found "$source/src/\${dir}/*.c")
  list(APPEND sources \${found})
endforeach()
add_library(SDL2 STATIC \${sources})
target_include_directories(SDL2 PRIVATE "$source/include")
EOF
  cp libSDL2.a "$out/lib/"
  mkdir -p "$out/include/SDL2"
  cp "$source"/include/*.h "$out/include/SDL2/"
}

build_bullet() {
  local source="$1" out="$2"
  # Single precision, as Debian's desktop libraries the game links.
  emcmake_build "$source" "$out" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=OFF
  cmake --build . -j "$jobs" --target LinearMath BulletCollision BulletDynamics
  find src -name '*.a' -exec cp {} "$out/lib/" \;
  mkdir -p "$out/include/bullet"
  (cd "$source/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' -exec cp --parents {} "$out/include/bullet/" \; &&
    cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$out/include/bullet/")
}

# ICU's own build needs a host build of its tools to make data; the game needs no data, so the
# common library and the stub data are compiled here directly from ICU's list of sources.
build_icu() {
  local source="$1/source" out="$2"
  own_cmake_build "$out" icu_common CXX <<EOF
file(STRINGS "$source/common/sources.txt" sources)
list(TRANSFORM sources PREPEND "$source/common/")
add_library(icuuc STATIC \${sources})
add_library(icudata STATIC "$source/stubdata/stubdata.cpp")
foreach(t icuuc icudata)
  target_include_directories(\${t} PRIVATE "$source/common")
  target_compile_definitions(\${t} PRIVATE U_STATIC_IMPLEMENTATION U_ENABLE_DYLOAD=0)
endforeach()
target_compile_definitions(icuuc PRIVATE U_COMMON_IMPLEMENTATION)
set_target_properties(icuuc icudata PROPERTIES CXX_STANDARD 17)
EOF
  cp libicuuc.a libicudata.a "$out/lib/"
  mkdir -p "$out/include/unicode"
  cp "$source"/common/unicode/*.h "$out/include/unicode/"
}

# HarfBuzz's single-file build, with its own Unicode and OpenType font functions (the default
# ones on the desktop too) and none of FreeType, GLib or ICU.
build_harfbuzz() {
  local source="$1" out="$2"
  # shellcheck disable=SC2086
  em++ $cflags -std=c++11 -fno-exceptions -fno-rtti -c "$source/src/harfbuzz.cc" -o harfbuzz.o
  emar rcs "$out/lib/libharfbuzz.a" harfbuzz.o
  mkdir -p "$out/include/harfbuzz"
  cp "$source"/src/hb*.h "$out/include/harfbuzz/"
}

# Dear ImGui's core as Debian builds it (stb's rectangle packer and TrueType reader from libstb-dev's
# headers), with their code compiled in here, since the web has no libstb to link.
build_imgui() {
  local source="$1" out="$2"
  mkdir -p stbroot
  ln -sfn /usr/include/stb stbroot/stb
  local f
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
    # shellcheck disable=SC2086
    em++ $cflags -I"$source" -Istbroot '-DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>' '-DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>' \
      -c "$source/$f.cpp" -o "$f.o" &
  done
  wait
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do [ -f "$f.o" ] || exit 1; done
  emar rcs "$out/lib/libimgui.a" ./*.o
  mkdir -p "$out/include/imgui"
  cp "$source"/imconfig.h "$source"/imgui.h "$source"/imgui_internal.h "$source"/imstb_*.h "$out/include/imgui/"
}

start=$SECONDS
step sdl2 libsdl2-dev build_sdl2
step bullet libbullet-dev build_bullet
step icu libicu-dev build_icu
step harfbuzz libharfbuzz-dev build_harfbuzz
step imgui libimgui-dev build_imgui

# What the toolchain reads: the library folders for this version of this script.
manifest="$cache/prefix/web-$script_hash.cmake"
cat >"$manifest.tmp" <<EOF
# Written by scripts/web/deps.sh; the web build's third-party libraries.
set(ROLLOVER_WEB_SDL2 "$prefix_sdl2")
set(ROLLOVER_WEB_BULLET "$prefix_bullet")
set(ROLLOVER_WEB_ICU "$prefix_icu")
set(ROLLOVER_WEB_HARFBUZZ "$prefix_harfbuzz")
set(ROLLOVER_WEB_IMGUI "$prefix_imgui")
EOF
mv "$manifest.tmp" "$manifest"
log "ready in $((SECONDS - start)) s: $manifest"
