#!/usr/bin/env bash
# Builds the Debian package with scripts/package, checks it with lintian,
# lets apt resolve its dependencies (a simulation, nothing changes), installs
# it with dpkg into a scratch root, runs the installed kt --version,
# validates its desktop entry and AppStream metadata, and removes it again.
set -euo pipefail
repo=$1
version=$2
fail() { echo "deb: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$("$repo/scripts/package" | tail -n 1)
[[ -f "$deb" ]] || fail "scripts/package made no .deb"
echo "deb: $deb"

lintian --fail-on error "$deb" || fail "lintian found errors in $deb"
[[ "$(dpkg-deb -f "$deb" Section)" == education ]] || fail "wrong section"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no Qt libraries among the dependencies"
# The history's SQLite driver is a plugin Qt SQL only recommends.
dpkg-deb -f "$deb" Depends | grep -qw 'libqt6sql6-sqlite' || fail "the history's SQLite driver is not among the dependencies"
apt-get install --simulate "$deb" >"$scratch/apt.log" 2>&1 || fail "apt cannot install it: $(cat "$scratch/apt.log")"

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch root holds no libraries: the installed binary runs on the machine's.
dpkg --root="$root" --force-depends -i "$deb" >"$scratch/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$scratch/dpkg.log")"
[[ "$("$root/usr/bin/kt" --version)" == "kt $version" ]] || fail "kt --version does not say kt $version"
# libime's tables are read by the table reader in libexec, which the
# installed kt finds from its own folder.
[[ -x "$root/usr/libexec/kt/kt-table-reader" ]] || fail "no table reader in /usr/libexec/kt"
# The record window is a module loaded when it opens, so that a start does
# not load the chart library.
module=$(echo "$root"/usr/lib/*/kt/kt-record.so)
[[ -f "$module" ]] || fail "no record window module in /usr/lib/<triplet>/kt"
! readelf -d "$root/usr/bin/kt" | grep -q 'libQt6Charts' || fail "kt itself needs the chart library"
readelf -d "$module" | grep -q 'libQt6Charts' || fail "the record module does not name the chart library"
printf 'KeyCode=ab\nLength=2\n[Data]\na 工\n' >"$scratch/t.main.dict"
HOME=$scratch "$root/usr/bin/kt" --import-table "$scratch/t.main.dict" --into "$scratch" </dev/null >/dev/null 2>&1 &&
  [[ -f "$scratch/1jm.uuu" ]] || fail "the installed kt cannot read a libime table"
entry=$(echo "$root"/usr/share/applications/*.desktop)
metainfo=$(echo "$root"/usr/share/metainfo/*.metainfo.xml)
desktop-file-validate "$entry" || fail "desktop entry invalid"
appstreamcli validate --no-net "$metainfo" || fail "metainfo invalid"
appstreamcli validate-tree --no-net "$root" || fail "the installed tree does not hold together"
# The entry starts the installed binary with the installed icon, and the
# metainfo names this entry.
id=$(basename "$entry" .desktop)
[[ -x "$root/usr/bin/$(sed -n 's/^Exec=//p' "$entry")" ]] || fail "Exec= names no installed binary"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16x16 48x48 256x256; do
  [[ -f "$root/usr/share/icons/hicolor/$size/apps/$icon.png" ]] || fail "no $size icon named $icon"
done
[[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "no scalable icon named $icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo does not launch $id.desktop"
manual=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/kt.1.gz" 2>/dev/null)
grep -q -- '--work-dir' <<<"$manual" || fail "the manual page does not show --work-dir"
# The Chinese manual page is the guide of 帮助 > 使用说明: every section and
# every bold term of the guide shows in it.
zh=$(MANWIDTH=80 man -l "$root/usr/share/man/zh_CN/man1/kt.1.gz" 2>/dev/null) || fail "no Chinese manual page"
while IFS= read -r part; do
  grep -qF -- "$part" <<<"$zh" || fail "the Chinese manual page lacks the guide's “$part”"
done < <(sed -n 's/^## //p; s/^- \*\*\([^*]*\)\*\*.*/\1/p' "$repo/resources/guide/guide.md")

dpkg --root="$root" -P kt >"$scratch/dpkg.log" 2>&1 || fail "dpkg -P failed: $(cat "$scratch/dpkg.log")"
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[[ -z "$left" ]] || fail "files left after removal: $left"
echo "deb: built, lintian clean of errors, installed, kt --version, desktop entry and metainfo valid, removed"
