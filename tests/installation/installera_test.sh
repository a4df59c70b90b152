#!/usr/bin/env bash
# An install into a temporary prefix holds every file; the installed programs
# find their helpers, manual and examples from there.
# Usage: installera_test.sh BUILDKATALOG
set -euo pipefail
bygg="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
p="$tmp/prefix"
cmake --install "$bygg" --prefix "$p" >/dev/null
fel=0
for f in bin/duktron bin/duktron-cli libexec/duktron/duktron-rapport libexec/duktron/Anvreg \
    share/duktron/Manualer/Duktron2.pdf share/duktron/exempel/kontor/kontor.kd1 \
    share/duktron/exempel/kontor/kontor.csv share/applications/duktron.desktop \
    share/mime/packages/duktron.xml; do
  [ -e "$p/$f" ] || { echo "saknas: $f"; fel=1; }
done
for s in 16 24 32 48 64 128 256; do
  ikon="$p/share/icons/hicolor/${s}x$s/apps/duktron.png"
  [ -e "$ikon" ] || { echo "saknas: ikonen $s"; fel=1; continue; }
  file "$ikon" | grep -q "$s x $s" || { echo "fel storlek: $ikon"; fel=1; }
done
desktop-file-validate "$p/share/applications/duktron.desktop" || fel=1
# A project's general file is known by its ending, and the entry opens it.
mkdir -p "$p/mimetest/packages"
cp "$p/share/mime/packages/duktron.xml" "$p/mimetest/packages/"
update-mime-database "$p/mimetest" || fel=1
grep -q "application/x-duktron-projekt:\*.kd1" "$p/mimetest/globs2" 2>/dev/null ||
  { echo "mime-typen för .kd1 saknas"; fel=1; }
grep -qx "MimeType=application/x-duktron-projekt;" "$p/share/applications/duktron.desktop" ||
  { echo "skrivbordsposten öppnar inte projekt"; fel=1; }

# The window program names the installed manual.
"$p/bin/duktron" --help | grep -qx "Manual: $p/share/duktron/Manualer/Duktron2.pdf" ||
  { echo "duktron --help nämner inte den installerade manualen"; "$p/bin/duktron" --help; fel=1; }

# It starts offscreen and keeps running until stopped.
export HOME="$tmp/hem" XDG_CONFIG_HOME="$tmp/hem/.config" XDG_DATA_HOME="$tmp/hem/.local/share"
mkdir -p "$HOME"
set +e
QT_QPA_PLATFORM=offscreen timeout 5 "$p/bin/duktron" >/dev/null 2>&1
kod=$?
set -e
[ $kod -eq 124 ] || { echo "duktron slutade med kod $kod"; fel=1; }

# duktron-cli finds its report part in the helper folder.
cp "$p"/share/duktron/exempel/kontor/kontor.kd* "$tmp/"
"$p/bin/duktron-cli" report resultat "$tmp/kontor" -o "$tmp/resultat.pdf" >/dev/null
[ -s "$tmp/resultat.pdf" ] || { echo "ingen rapport"; fel=1; }
exit $fel
