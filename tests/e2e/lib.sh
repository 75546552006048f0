#!/bin/bash
# Shared helpers of the end-to-end scripts (tests/e2e/*-e2e.sh): a private X server (Xvfb), with
# or without a window manager (openbox), the glyphra binary started with fresh settings, and
# the checks a user would make: windows, screenshots, pixels and the settings file.
#
# A script sources this file, then calls
#	e2e_init NAME BUILD_DIR [OUTPUT_DIR]	# checks the tools, makes the output folder
#	start_x [--wm]				# Xvfb on a free display, openbox on it with --wm
# and uses the functions below. Screenshots and logs stay in $out. A missing tool skips the
# script with one line (exit 0); fail ends it with status 1.

e2e_init() {
	e2e_name=$1
	build=$(cd "${2:?usage: $e2e_name BUILD_DIR [OUTPUT_DIR]}" && pwd)
	source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
	out=${3:-$build/test-output/$e2e_name}
	glyphra=$build/glyphra

	local tool
	for tool in Xvfb xdotool import convert cc; do
		if ! command -v "$tool" > /dev/null; then
			echo "$e2e_name skipped: $tool is not installed (scripts/install-deps installs it)"
			exit 0
		fi
	done
	if [ ! -x "$glyphra" ]; then
		echo "$e2e_name FAILED: no $glyphra; build first"
		exit 1
	fi

	rm -rf "$out"
	mkdir -p "$out"
	export FONTCONFIG_FILE=$source_dir/tests/fonts.conf
	export XDG_CACHE_HOME=$build/test-cache
	export GLYPHRA_BACKEND=sdl
	# A runtime folder of our own, so that a Glyphra the user runs does not take our start as a
	# second launch.
	export XDG_RUNTIME_DIR=$out/runtime
	mkdir -m 0700 "$XDG_RUNTIME_DIR"

	xvfb_pid=
	wm_pid=
	app_pid=
	trap e2e_cleanup EXIT
}

e2e_cleanup() {
	[ -n "$app_pid" ] && kill -9 "$app_pid" 2> /dev/null && wait "$app_pid" 2> /dev/null
	[ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null && wait "$wm_pid" 2> /dev/null
	[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
}

fail() {
	echo "$e2e_name FAILED: $*"
	echo "screenshots and logs in $out"
	exit 1
}

step() {
	echo "$e2e_name: $*"
}

# Waits (a guard against a hang, not a measure) until the command succeeds.
wait_until() {
	local seconds=$1
	shift
	local tries=$((seconds * 20))
	for _ in $(seq "$tries"); do
		"$@" && return 0
		sleep 0.05
	done
	return 1
}

# Starts Xvfb (1024 x 768 unless E2E_SCREEN says WxHxD) on a free display and exports DISPLAY;
# with --wm, openbox runs on it too and manages the windows, as on a user's desktop.
start_x() {
	exec 3> "$out/display"
	Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp > "$out/xvfb.log" 2>&1 &
	xvfb_pid=$!
	exec 3>&-
	wait_until 5 test -s "$out/display" || fail "Xvfb did not start"
	export DISPLAY=:$(head -n 1 "$out/display")
	if [ "${1:-}" = "--wm" ]; then
		command -v openbox > /dev/null \
			|| { echo "$e2e_name skipped: openbox is not installed (scripts/install-deps installs it)"; exit 0; }
		openbox --sm-disable > "$out/openbox.log" 2>&1 &
		wm_pid=$!
		# The window manager has taken over once it announces itself on the root window.
		wait_until 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'" \
			|| fail "openbox did not start"
	fi
}

# The visible windows whose title matches the pattern (default: exactly "Glyphra"), as
# "ID X Y WIDTH HEIGHT" lines; X and Y are the content's position on the screen.
glyphra_windows() {
	local pattern=${1:-^Glyphra$} id
	local geometry
	for id in $(xdotool search --onlyvisible --name "$pattern" 2> /dev/null); do
		# A window can go between the search and this question (the splash screen does):
		# it is left out, not listed with the last window's figures.
		geometry=$(xdotool getwindowgeometry --shell "$id" 2> /dev/null) || continue
		eval "$geometry"
		echo "$id $X $Y $WIDTH $HEIGHT"
	done
}

count_windows() {
	[ "$(glyphra_windows "${2:-^Glyphra$}" | wc -l)" -eq "$1" ]
}

# The window with that geometry ("X Y WIDTH HEIGHT"), or nothing.
window_at() {
	glyphra_windows "${2:-^Glyphra$}" | awk -v g="$1" '{ if ($2 " " $3 " " $4 " " $5 == g) print $1 }'
}

shot() {
	import -display "$DISPLAY" -window root "$out/$1.png" || fail "no screenshot $1"
}

# "R G B" of a pixel of a screenshot.
pixel() {
	convert "$out/$1.png" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

expect_pixel() {
	local got
	got=$(pixel "$1" "$2" "$3")
	[ "$got" = "$4" ] || fail "$5: pixel ($2, $3) of $1.png is ($got), not ($4)"
}

# The share of dark pixels (0 ... 1000) in a rectangle WxH+X+Y of a screenshot.
dark_share() {
	convert "$out/$1.png" -crop "$2" -colorspace gray -threshold 50% -format "%[fx:int(1000*(1-mean))]" info:
}

# Screen rows (or columns) of black pixels along a line: "column X Y0 Y1" or "row Y X0 X1".
black_along() {
	local kind=$2 at=$3 from=$4 to=$5 geometry
	if [ "$kind" = column ]; then
		geometry=1x$((to - from + 1))+$at+$from
	else
		geometry=$((to - from + 1))x1+$from+$at
	fi
	convert "$out/$1.png" -crop "$geometry" txt:- \
		| awk -F'[ ,:]+' -v kind="$kind" -v from="$from" \
			'NR > 1 && /#000000/ { print (kind == "column" ? $2 : $1) + from }'
}

# A rectangle stored in the settings file of a settings folder, as "left top right bottom";
# the key defaults to "mainrect". The flattened field is its name (with the NUL), the type, the
# flags, the count and the item size, then four floats.
stored_frame() {
	local file=$1/Glyphra_prefs key=${2:-mainrect} offset
	offset=$(grep -obUa "$key" "$file" | head -n 1 | cut -d: -f1)
	[ -n "$offset" ] || return 1
	od -An -tf4 -j $((offset + ${#key} + 1 + 4 + 1 + 4 + 4)) -N16 "$file" \
		| awk '{ printf "%g %g %g %g", $1, $2, $3, $4 }'
}

# An int32 stored in the settings file of a settings folder, laid out as stored_frame's rectangle.
stored_int() {
	local file=$1/Glyphra_prefs key=$2 offset
	offset=$(grep -obUa "$key" "$file" | head -n 1 | cut -d: -f1)
	[ -n "$offset" ] || return 1
	od -An -td4 -j $((offset + ${#key} + 1 + 4 + 1 + 4 + 4)) -N4 "$file" | tr -d ' '
}

# Starts glyphra with the settings folder $1, its output going to the file $2.
start_glyphra() {
	export XDG_CONFIG_HOME=$1
	mkdir -p "$XDG_CONFIG_HOME"
	"$glyphra" > "$2" 2>&1 &
	app_pid=$!
}

# Waits for the program to end by itself; its exit status must be 0.
expect_exit() {
	wait_until 15 bash -c "! kill -0 $app_pid 2> /dev/null" || fail "$1: glyphra is still running"
	wait "$app_pid"
	local status=$?
	app_pid=
	[ "$status" -eq 0 ] || fail "$1: glyphra ended with status $status"
}
