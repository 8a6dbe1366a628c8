#!/usr/bin/env bash
# cmake --install into a scratch prefix: both programs with their media in lib/kalvora, relative
# links in bin, the menu entries, the metainfo, the gzipped man pages and the icon. The program
# started through its link from another folder works beside the real executable and plays (a
# painted frame, no "Error" box), and holding Escape ends it with status 0. Removing every file of the install manifest leaves no file behind.
set -euo pipefail
E2E_SCRIPT=$(realpath "$0")
source "$(dirname "$E2E_SCRIPT")/window_helpers.bash"
e2e_enter_xvfb "$@"
E2E_BIN=$(realpath "$1")
build=$(realpath "$E2E_BIN/..")
prefix="$E2E_TMP/prefix"

# cmake --install writes its manifest into the build's folder, where any other install of the same
# build (a copy of this test, the package's test) overwrites it: the install script is run as
# cmake --install runs it, and its list of files kept in this test's own folder.
manifest="$E2E_TMP/install_manifest.txt"
cat >"$E2E_TMP/install.cmake" <<EOF
include("$build/cmake_install.cmake")
string(REPLACE ";" "\n" files "\${CMAKE_INSTALL_MANIFEST_FILES}")
file(WRITE "$manifest" "\${files}\n")
EOF
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$E2E_TMP/install.cmake" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "the install script failed"; }

app="$prefix/lib/kalvora"
for program in kalvora kalvora-recorder kalvora-beats; do
  [ -x "$app/$program" ] || e2e_fail "$app/$program is missing or not executable"
  [ -L "$prefix/bin/$program" ] || e2e_fail "$prefix/bin/$program is not a link"
  # Relative, so the installed tree can be moved as a whole.
  [ "$(readlink "$prefix/bin/$program")" = "../lib/kalvora/$program" ] ||
    e2e_fail "$prefix/bin/$program links to $(readlink "$prefix/bin/$program")"
  [ "$(realpath "$prefix/bin/$program")" = "$app/$program" ] || e2e_fail "$prefix/bin/$program leads nowhere"
done
"$prefix/bin/kalvora-beats" --version | grep -q '^kalvora-beats ' || e2e_fail "the installed kalvora-beats does not run"
for song in "$E2E_BIN"/media/*; do
  cmp -s "$song" "$app/media/$(basename "$song")" || e2e_fail "media/$(basename "$song") was not installed"
done

entries="$prefix/share/applications"
# Named after the program's id, as the metainfo and the icon are.
for entry in org.kalvora.kalvora org.kalvora.recorder; do
  [ -f "$entries/$entry.desktop" ] || e2e_fail "no $entry.desktop"
  desktop-file-validate "$entries/$entry.desktop" || e2e_fail "$entry.desktop does not validate"
  grep -qx "Icon=org.kalvora.kalvora" "$entries/$entry.desktop" || e2e_fail "$entry.desktop names another icon"
done
metainfo="$prefix/share/metainfo/org.kalvora.kalvora.metainfo.xml"
[ -f "$metainfo" ] || e2e_fail "no metainfo at $metainfo"
# The metainfo as installed, with the menu entry it launches.
appstreamcli validate-tree --no-net --pedantic "$prefix" >&2 || e2e_fail "the installed metainfo does not validate"
# Gzipped, each page of its own.
man1="$prefix/share/man/man1"
for page in kalvora kalvora-recorder kalvora-beats; do
  zcat "$man1/$page.1.gz" | grep -q "^\.TH ${page^^} 1" || e2e_fail "no gzipped man page for $page"
done
zcat "$prefix/share/doc/kalvora/changelog.gz" | head -1 | grep -q '^kalvora (' || e2e_fail "no changelog"
icon="$prefix/share/icons/hicolor/128x128/apps/org.kalvora.kalvora.png"
[ -f "$icon" ] || e2e_fail "no icon at $icon"
[ "$(identify -format '%w x %h %[channels]' "$icon")" = "128 x 128 srgba" ] ||
  e2e_fail "icon is $(identify -format '%w x %h %[channels]' "$icon"), not a 128 x 128 picture with alpha"

# Started through the link from a folder that holds no media.
mkdir "$E2E_TMP/elsewhere"
cd "$E2E_TMP/elsewhere"
e2e_start "$prefix/bin/kalvora"
window=$(e2e_wait_window Kalvora 30)
[ "$(readlink "/proc/$E2E_PID/cwd")" = "$app" ] || e2e_fail "works in $(readlink "/proc/$E2E_PID/cwd"), not $app"

e2e_wait_painted "$window" 30

xdotool mousemove --window "$window" 320 320
xdotool keydown Escape
e2e_wait_exit 60
xdotool keyup Escape
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Escape"

# The uninstall recipe.
for installed in "$app/kalvora" "$prefix/bin/kalvora" "$icon" "$entries/org.kalvora.kalvora.desktop"; do
  grep -qxF "$installed" "$manifest" || e2e_fail "$installed is not in the install manifest"
done
xargs rm -f <"$manifest"
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || e2e_fail "left behind after uninstalling: $left"
echo "ok: installed layout, plays through the link with status 0 on Escape, uninstall removes every file"
