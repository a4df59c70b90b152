#!/usr/bin/env bash
# The Debian package holds the program and names what it needs.
# Usage: paket_test.sh BUILDKATALOG
set -euo pipefail
bygg="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && cpack -G DEB --config "$bygg/CPackConfig.cmake" -B "$tmp" >/dev/null)
deb=$(ls "$tmp"/duktron_*.deb)
info=$(dpkg-deb -f "$deb" Depends)
fel=0
for beroende in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 \
    qt6-qpa-plugins fonts-liberation; do
  grep -q "$beroende" <<<"$info" || { echo "beroendet $beroende saknas: $info"; fel=1; }
done
innehall=$(dpkg-deb -c "$deb")
for f in ./usr/bin/duktron ./usr/bin/duktron-cli ./usr/libexec/duktron/duktron-rapport \
    ./usr/share/duktron/Manualer/Duktron2.pdf ./usr/share/applications/duktron.desktop; do
  grep -q " $f\$" <<<"$innehall" || { echo "saknas i paketet: $f"; fel=1; }
done
exit $fel
