#!/bin/bash
# The Debian package as a user gets it: make deb builds it, apt-get installs it (this changes
# the machine: run it where that is wanted, as root or with sudo), the installed program starts
# on a private X server and shows the list window, the installed desktop entry and AppStream
# metainfo validate; then the package is removed again.
#
#	tests/e2e/package-check.sh BUILD_DIR [OUTPUT_DIR]
#
# Not one of the *-e2e.sh scripts that make test runs: it installs a package.

set -u
source "$(dirname "$0")/lib.sh"
e2e_init package-check "$@"
for tool in apt-get desktop-file-validate appstreamcli cpack; do
	command -v "$tool" > /dev/null || { echo "package-check skipped: no $tool"; exit 0; }
done
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo

step "make deb"
(cd "$source_dir" && make deb BUILD="$build") > "$out/deb.log" 2>&1 || fail "make deb failed"
package=$(ls "$build"/glyphra_*.deb | head -n 1)
[ -f "$package" ] || fail "no package in $build"
dpkg-deb -I "$package" > "$out/control.txt"
grep -q '^ Depends: .*libsdl2' "$out/control.txt" || fail "the package names no library dependencies"

step "apt-get install $(basename "$package")"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" > "$out/install.log" 2>&1 \
	|| fail "apt-get install failed: $(tail -n 3 "$out/install.log")"
trap 'e2e_cleanup; $sudo apt-get remove -y -qq glyphra > /dev/null 2>&1' EXIT

step "the installed entry and metainfo validate"
desktop-file-validate /usr/share/applications/glyphra.desktop || fail "the desktop entry does not validate"
appstreamcli validate --no-net /usr/share/metainfo/com.kestrel.glyphra.metainfo.xml \
	|| fail "the metainfo does not validate"
for size in 16 22 24 32 48 64 128 256; do
	[ -f /usr/share/icons/hicolor/${size}x${size}/apps/glyphra.png ] || fail "no ${size}px icon"
done

step "the installed program starts and shows the list window"
start_x
glyphra=/usr/bin/glyphra
start_glyphra "$out/settings" "$out/run.log"
wait_until 15 bash -c "xdotool search --onlyvisible --name '^Glyphra$' > /dev/null" \
	|| fail "the installed program shows no window: $(cat "$out/run.log")"
wait_until 15 count_windows 1 || fail "the splash screen stayed"
[ -n "$(window_at "50 50 601 436")" ] || fail "no list window: $(glyphra_windows)"
shot installed
list=$(window_at "50 50 601 436")
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "the installed program's Ctrl+Q"
echo "package-check passed; screenshots in $out"
