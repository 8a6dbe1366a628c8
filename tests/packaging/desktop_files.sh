#!/usr/bin/env bash
# The files the desktop reads about the programs, checked from the source tree with the desktop's
# own tools: the menu entries validate and take files; the metainfo, the player's menu entry and
# the icon both entries name are all named after the program's id; a file manager offers kalvora for a song of
# every format it plays (the song's content type, as GLib tells it from shared-mime-info, is among
# the entry's MimeType and the metainfo's media types); the metainfo validates; every man page
# renders without warnings, also read straight from docs/ as `man ./docs/PAGE.1`.
#   bash tests/packaging/desktop_files.sh SOURCE_DIR
set -euo pipefail
src=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

id=org.kalvora.kalvora
entry="$src/packaging/$id.desktop"
recorder_entry="$src/packaging/org.kalvora.recorder.desktop"
metainfo="$src/packaging/$id.metainfo.xml"
for file in "$entry" "$recorder_entry"; do
  desktop-file-validate "$file" || fail "$(basename "$file") does not validate"
  grep -qx "Icon=$id" "$file" || fail "$(basename "$file") names another icon: $(grep ^Icon= "$file")"
done
grep -qx 'Exec=kalvora %F' "$entry" || fail "$id.desktop does not pass the files it is given: $(grep ^Exec= "$entry")"
grep -qx 'Exec=kalvora-recorder %f' "$recorder_entry" ||
  fail "org.kalvora.recorder.desktop does not pass the file it is given: $(grep ^Exec= "$recorder_entry")"
# The windows are known by their programs' names; the desktop finds their entries through these.
grep -qx 'StartupWMClass=kalvora' "$entry" || fail "$id.desktop does not name the player's windows"
grep -qx 'StartupWMClass=kalvora-recorder' "$recorder_entry" || fail "the recorder's entry does not name its windows"

# Pedantic: not even a hint.
said=$(appstreamcli validate --no-net --pedantic "$metainfo") || fail "the metainfo does not validate: $said"
if grep -q '^[EWIP]: ' <<<"$said"; then fail "the metainfo has hints: $said"; fi
[ "$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")" = "$id" ] || fail "the metainfo's id is not $id"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ "$launchable" = "$id.desktop" ] || fail "the metainfo launches '$launchable', not $id.desktop"

# A song of each format the program plays, and the content type a file manager sees in it.
mime_types=";$(sed -n 's/^MimeType=//p' "$entry")"
media_types=$(sed -n 's|.*<mediatype>\(.*\)</mediatype>.*|\1|p' "$metainfo")
for song in song.wav song.flac song.ogg:libvorbis song.opus:libopus song.mp3:libmp3lame; do
  name=${song%%:*}
  codec=()
  [ "$name" = "$song" ] || codec=(-c:a "${song#*:}")
  ffmpeg -v error -f lavfi -i sine=frequency=440:duration=0.5 "${codec[@]}" "$work/$name"
  type=$(gio info -a standard::content-type "$work/$name" | sed -n 's/^ *standard::content-type: //p')
  [ -n "$type" ] || fail "no content type for $name"
  [[ $mime_types == *";$type;"* ]] || fail "$id.desktop does not offer to open $name ($type)"
  grep -qxF "$type" <<<"$media_types" || fail "the metainfo does not name $name's media type ($type)"
done

# man(1) reads a path with a slash as a file of its own, as a user in the source tree types it.
cd "$src"
for page in docs/*.1; do
  name=$(basename "$page" .1)
  warnings=$(MANWIDTH=80 man --warnings "./$page" 2>&1 >/dev/null) || fail "man ./$page failed: $warnings"
  [ -z "$warnings" ] || fail "man ./$page warns: $warnings"
  MANWIDTH=80 man "./$page" 2>/dev/null | grep -q "^NAME" || fail "man ./$page shows no page"
  MANWIDTH=80 man "./$page" 2>/dev/null | grep -q "^ *$name " || fail "man ./$page does not name $name"
done
echo "ok: menu entries, metainfo and man pages"
