#!/usr/bin/env bash
# install_and_use.sh BUILD SOURCE: installs the build into a temporary prefix, moves the
# installed tree elsewhere (the pkg-config files and the CMake package must follow it),
# checks every installed RUNPATH, then builds tests/consumer/uses_varnel.c against it once
# through pkg-config and once through find_package(Varnel), and runs both programs.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix=$work/moved
libdir=$(dirname "$(find "$prefix" -name kelvo.pc -path '*/pkgconfig/*')")
libdir=${libdir%/pkgconfig}

bash "$source/scripts/check-runpath.sh" "$prefix"

echo "== pkg-config"
export PKG_CONFIG_PATH=$libdir/pkgconfig
flags=$(pkg-config --cflags --libs varnel morvath kelvo)
case "$flags" in *"$prefix"*) ;; *) echo "pkg-config flags do not point into $prefix: $flags"; exit 1 ;; esac
pkg-config --exists varnelui
cc -o "$work/with_pkg_config" "$source/tests/consumer/uses_varnel.c" $flags -lm \
   "-Wl,-rpath,$libdir"
"$work/with_pkg_config"

echo "== find_package(Varnel)"
cmake -S "$source/tests/consumer" -B "$work/consumer" -G Ninja \
      -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
"$work/consumer/uses_varnel"
