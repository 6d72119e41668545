#!/usr/bin/env bash
# Builds the Debian package from the build tree (cpack -G DEB) and checks it:
# its control data (dpkg-deb --info), its files against what the install
# rules install (dpkg-deb --contents), and the program run from the files
# extracted into a scratch root: --version, table, and --window finding its
# module there. The program links no SDL2; the package depends on it.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) src=$(cd "$2" && pwd)
tmp=$(mktemp -d /tmp/lunafin-package-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# check WHAT EXPECTED ACTUAL
check() { [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"; }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  fail "cpack -G DEB"
  exit 1
fi
debs=("$tmp"/out/lunafin_*.deb)
check "packages built" 1 "${#debs[@]}"
deb=${debs[0]}
version=$("$build/lunafin" --version | head -1)

# Control data: name, version, architecture, and the dependencies of every
# shared library the program and its window module need, SDL2 among them.
field() { dpkg-deb --field "$deb" "$1"; }
check Package lunafin "$(field Package)"
check Version "${version#lunafin }" "$(field Version)"
check Architecture "$(dpkg --print-architecture)" "$(field Architecture)"
info=$(dpkg-deb --info "$deb")
grep -q '^ Description: .' <<<"$info" || fail "no Description in dpkg-deb --info: $info"
grep -q '^ Maintainer: .' <<<"$info" || fail "no Maintainer in dpkg-deb --info: $info"
depends=$(field Depends)
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
# The Debian package that holds a shared library file (by its name as the
# loader found it, or as the file it links to; /lib or /usr/lib).
owner() {
  local p
  for p in "$1" "$(readlink -f "$1")"; do
    for p in "$p" "${p#/usr}" "/usr${p#/usr}"; do
      dpkg -S "$p" 2>/dev/null | head -1 | cut -d: -f1 | grep . && return
    done
  done
  return 0
}
for binary in lunafin lunafin-window.so; do
  for lib in $(needed "$build/$binary"); do
    path=$(ldd "$build/$binary" | awk -v l="$lib" '$1 == l {print $3; exit}')
    [ -n "$path" ] || { fail "$binary needs $lib, which the loader does not find"; continue; }
    pkg=$(owner "$path")
    [ -n "$pkg" ] || { fail "no Debian package holds $path"; continue; }
    [[ ", $depends," == *", $pkg "* || ", $depends," == *", $pkg,"* ]] || fail "Depends lacks $pkg ($lib of $binary): $depends"
  done
done
needed "$build/lunafin-window.so" | grep -qi sdl || fail "the window module does not link SDL2"
[[ "$depends" == *libsdl2* ]] || fail "Depends names no SDL2: $depends"
for binary in "$build/lunafin"; do
  check "SDL2 libraries linked by $binary" 0 "$(needed "$binary" | grep -ci sdl || true)"
done

# Files: exactly what `cmake --install` puts under /usr, and among them the
# program, the window module, the manual and the notices.
DESTDIR="$tmp/installed" cmake --install "$build" --prefix /usr >/dev/null
expected=$(cd "$tmp/installed" && find . -type f | sort)
actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
check "files of the package" "$expected" "$actual"
for f in ./usr/bin/lunafin ./usr/share/man/man1/lunafin.1 ./usr/share/doc/lunafin/LICENSE \
  ./usr/share/doc/lunafin/THIRD-PARTY; do
  grep -qxF "$f" <<<"$actual" || fail "the package lacks $f"
done
grep -q '^\./usr/lib/\(.*/\)\?lunafin/lunafin-window\.so$' <<<"$actual" || fail "the package lacks the window module"

# The program from the extracted files.
root=$tmp/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/lunafin
check "SDL2 libraries loaded by the packaged program" 0 "$(ldd "$program" | grep -ci sdl || true)"
out=$("$program" --version)
check "first line of --version" "$version" "$(head -1 <<<"$out")"
grep -q 'MIT licence' <<<"$out" || fail "--version names no licence: $out"
docs=$(sed -n 's/.* are in //p' <<<"$out")
check "where --version says the notices are" "$root/usr/share/doc/lunafin" "$docs"
for f in LICENSE THIRD-PARTY; do
  cmp -s "$src/$f" "$docs/$f" || fail "$docs/$f is not the source's $f"
done
table=(table --place "Little Rock" --date 1994-04-03)
(cd "$tmp" && "$program" "${table[@]}") >"$tmp/table.pkg" || fail "the packaged program's table failed"
(cd "$tmp" && "$build/lunafin" "${table[@]}") >"$tmp/table.build"
[ -s "$tmp/table.build" ] || fail "the built program's table is empty"
cmp -s "$tmp/table.build" "$tmp/table.pkg" || fail "the packaged program's table differs from the built one's"
# --window loads the module from the package's lib folder: with no display
# the window front end itself says so.
set +e
err=$(cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" --window 2>&1 >/dev/null)
status=$?
set -e
check "status of --window without a display" 2 "$status"
check "--window without a display" "lunafin: no display for a window (DISPLAY or WAYLAND_DISPLAY unset)" "$err"

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "package $(basename "$deb"): control data, files and the program from it as expected"
