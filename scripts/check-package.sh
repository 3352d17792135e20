#!/usr/bin/env bash
# Builds the Debian package and checks it by policy: lintian --pedantic
# reports no error and no warning, the AppStream entry validates, the desktop
# entry and the data file type are well formed, and a per-user installation
# keeps every file below its prefix. Installs the checkers it needs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

packages=(lintian appstream desktop-file-utils dpkg-dev shared-mime-info libglib2.0-bin man-db)
source scripts/install-packages.sh
install_packages "${packages[@]}"

cmake --preset default
cmake --build --preset default
rm -f build/veltrax_*.deb
(cd build && cpack -G DEB)
deb=$(ls build/veltrax_*.deb)

echo "== lintian --pedantic $deb"
lintian --pedantic --fail-on error,warning --allow-root "$deb"

echo "== appstreamcli validate"
appstreamcli validate --no-net --pedantic resources/metainfo/org.veltrax.veltrax.metainfo.xml

echo "== desktop-file-validate"
desktop-file-validate resources/org.veltrax.veltrax.desktop

echo "== the data file type"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp resources/mime/veltrax.xml "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1
grep -q 'application/x-veltrax-data' "$work/mime/magic"
# The type is told by the content: a data file is one, a plain-text or random
# file that is merely called .dat is not.
build/bin/veltrax-cli new --plan pmr446 --output "$work/plan.dat" --quiet
printf 'Channel,Frequency\n1,446.00625\n' >"$work/text.dat"
head -c 992 /dev/urandom | tr 'P' 'Q' >"$work/random.dat"
content_type() {
    XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work:/usr/share" gio info -a standard::content-type "$1" |
        sed -n 's/.*standard::content-type: //p'
}
[ "$(content_type "$work/plan.dat")" = application/x-veltrax-data ]
for other in text random; do
    type=$(content_type "$work/$other.dat")
    [ "$type" != application/x-veltrax-data ] || { echo "$other.dat taken for a data file"; exit 1; }
done

echo "== the manual pages"
for page in resources/man/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done

echo "== a per-user installation stays below its prefix"
DESTDIR="" cmake --install build --prefix "$work/home/.local" >/dev/null
outside=$(grep -v "^$work/home/.local/" build/install_manifest.txt || true)
[ -z "$outside" ] || { echo "installed outside the prefix:"; echo "$outside"; exit 1; }
# The installed program finds its language files in share/veltrax and writes
# its settings into the user's folder, never beside itself.
cli="$work/home/.local/bin/veltrax-cli"
"$cli" --version
printf 'RX Frequency\n451.125\n' | HOME="$work/home" "$cli" import-csv - --lenient --output "$work/r.dat"
HOME="$work/home" "$cli" report "$work/r.dat" --language English --output - | pdftotext - - | grep -q 'Model Type:'
[ ! -e "$work/home/.local/bin/SysInfo.Ini" ]
echo "package checks passed"
