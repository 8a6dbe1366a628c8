#!/usr/bin/env bash
# cpack -G DEB builds a package of what cmake --install installs, free of lintian errors: both
# programs and their media under /usr/lib/kalvora with links in /usr/bin, the menu entries and the
# icon, every file of a scratch cmake --install and nothing else; its dependencies come from the
# binaries (dpkg-shlibdeps). Unpacked with dpkg -x into a scratch folder, the program plays from
# there and ends with status 0 on Escape.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
build=$(realpath "$E2E_BIN/..")

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_TMP/out" >"$E2E_TMP/cpack.log" 2>&1 ||
  { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "cpack -G DEB failed"; }
shopt -s nullglob
debs=("$E2E_TMP"/out/kalvora_*.deb)
[ ${#debs[@]} = 1 ] || e2e_fail "cpack made ${#debs[@]} packages named kalvora_*.deb: $(ls "$E2E_TMP/out")"
deb=${debs[0]}
[ "$(basename "$deb")" = "kalvora_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ] ||
  e2e_fail "$(basename "$deb") is not named PACKAGE_VERSION_ARCH.deb"

# The control fields.
info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kalvora ] || e2e_fail "Package: $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || e2e_fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || e2e_fail "no Maintainer or Description: $info"
# Worked out from the binaries: the libraries they link, by their Debian packages.
depends=$(field Depends)
packages=$(sed 's/ *([^)]*)//g; s/ *| */\n/g; s/, */\n/g' <<<"$depends")
for library in libc6 libsdl2-2.0-0 libvorbisfile3 libgtk-3-0 libx11-6 libstdc++6; do
  grep -qxF "$library" <<<"$packages" || e2e_fail "Depends lacks $library: $depends"
done
grep -q "(>= " <<<"$depends" || e2e_fail "Depends without versions, not from dpkg-shlibdeps: $depends"

# Debian's own checks of a package: no errors.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$E2E_TMP/lintian.txt" 2>&1 ||
  { cat "$E2E_TMP/lintian.txt" >&2; e2e_fail "lintian finds errors in $(basename "$deb")"; }

# The contents: exactly what cmake --install puts under a prefix, and the key pieces by name.
cmake --install "$build" --prefix "$E2E_TMP/installed" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "cmake --install failed"; }
(cd "$E2E_TMP/installed" && find . ! -type d | sed 's|^\./|./usr/|' | sort) >"$E2E_TMP/installed.txt"
dpkg-deb -c "$deb" >"$E2E_TMP/contents.txt"
awk '$1 !~ /^d/ {print $6}' "$E2E_TMP/contents.txt" | sort >"$E2E_TMP/packaged.txt"
diff "$E2E_TMP/installed.txt" "$E2E_TMP/packaged.txt" >&2 ||
  e2e_fail "the package differs from cmake --install (< installed only, > packaged only)"
for path in ./usr/lib/kalvora/kalvora ./usr/lib/kalvora/kalvora-recorder \
  ./usr/lib/kalvora/media/Morvane_-_01_-_Calling.ogg ./usr/lib/kalvora/media/Morvane_-_01_-_Calling.script \
  ./usr/share/applications/org.kalvora.kalvora.desktop ./usr/share/applications/org.kalvora.recorder.desktop \
  ./usr/share/metainfo/org.kalvora.kalvora.metainfo.xml ./usr/share/icons/hicolor/128x128/apps/org.kalvora.kalvora.png \
  ./usr/share/doc/kalvora/copyright; do
  grep -qxF "$path" "$E2E_TMP/packaged.txt" || e2e_fail "$path is not in the package"
done
for program in kalvora kalvora-recorder; do
  grep -Eq "^l.* root/root .* \./usr/bin/$program -> \.\./lib/kalvora/$program$" "$E2E_TMP/contents.txt" ||
    e2e_fail "/usr/bin/$program is not a link owned by root to ../lib/kalvora/$program"
  grep -Eq "^-rwxr-xr-x root/root .* \./usr/lib/kalvora/$program$" "$E2E_TMP/contents.txt" ||
    e2e_fail "/usr/lib/kalvora/$program is not an executable owned by root"
done

# Unpacked anywhere, the program runs from there through its link and plays.
dpkg -x "$deb" "$E2E_TMP/root"
app="$E2E_TMP/root/usr/lib/kalvora"
cd "$E2E_TMP"
e2e_start "$E2E_TMP/root/usr/bin/kalvora"
window=$(e2e_wait_window Kalvora 30)
[ "$(readlink "/proc/$E2E_PID/cwd")" = "$app" ] || e2e_fail "works in $(readlink "/proc/$E2E_PID/cwd"), not $app"
e2e_wait_painted "$window" 30
e2e_hold_escape_until_exit "$window" 60
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"
echo "ok: $(basename "$deb") holds what cmake --install installs, plays unpacked; Depends: $depends"
