#!/bin/bash
# End-to-end test of what must never hang the program or lose its settings, on a private X
# server through the SDL backend:
#  1. Settings it cannot draw (1e9 columns, a sample size of 1e9): a window comes up, SIGTERM
#     ends the program, and the file keeps the stored values.
#  2. A FIFO named like a font in a font folder that fontconfig has to scan: the list window
#     shows the other fonts; SIGTERM ends the program.
#  3. A FIFO deeper in a font folder than the program looks: fontconfig waits on it for good,
#     and with it everything that draws text (no window can show); SIGTERM still ends the
#     program with the settings written.
#  4. Under openbox, quick drags of a font released outside the window: the next click
#     selects, Ctrl+Q ends the program.
#
#	tests/e2e/robust-e2e.sh BUILD_DIR [OUTPUT_DIR]

set -u
source "$(dirname "$0")/lib.sh"
e2e_init robust-e2e "${1:-}" "${2:-}"
command -v perl > /dev/null || { echo "$e2e_name skipped: perl is not installed"; exit 0; }

# Writes a settings file of the given keys: KEY=f:FLOAT, KEY=i:INT32 (the flattened message
# format of kit/app/MessageFormat.h).
write_settings() {
	local folder=$1
	shift
	mkdir -p "$folder"
	perl -e '
		my ($fields, $count) = ("", 0);
		for (@ARGV) {
			my ($key, $type, $value) = /^([^=]+)=(\w):(.*)$/ or die "bad field $_";
			my ($code, $data) = $type eq "f" ? ("FLOT", pack("f<", $value))
				: ("LONG", pack("l<", $value));
			$fields .= pack("v", length($key) + 1) . $key . "\0" . pack("V", unpack("N", $code))
				. "\1" . pack("V", 1) . pack("V", length $data) . $data;
			$count++;
		}
		print "GMsg" . pack("VVVV", 1, unpack("N", "pref"), $count, 20 + length $fields) . $fields;
	' "$@" > "$folder/Glyphra_prefs" || fail "cannot write settings"
}

# The float stored under a key, as printf %g writes it.
stored_float() {
	local file=$1/Glyphra_prefs key=$2 offset
	offset=$(grep -obUa "$key" "$file" | head -n 1 | cut -d: -f1)
	[ -n "$offset" ] || return 1
	od -An -tf4 -j $((offset + ${#key} + 1 + 4 + 1 + 4 + 4)) -N4 "$file" | awk '{ printf "%g", $1 }'
}

list_shows() {
	[ "$(glyphra_windows | wc -l)" -ge 1 ]
}

terminate() {
	kill -TERM "$app_pid"
	expect_exit "$1"
}

start_x

# --- Run 1: settings that cannot be drawn ------------------------------------------------------

for setting in numcols fontsize; do
	step "$setting = 1e9: a window, and SIGTERM ends the program"
	config=$out/$setting-settings
	write_settings "$config" splashscreen=i:0 "$setting=f:1e9"
	start_glyphra "$config" "$out/$setting.log"
	wait_until 15 list_shows || fail "$setting = 1e9: no window"
	sleep 0.5
	shot "01-$setting"
	geometry=$(glyphra_windows | head -n 1)
	read -r _ _ _ width height <<< "$geometry"
	[ "$width" -le 1024 ] && [ "$height" -le 768 ] \
		|| fail "$setting = 1e9: the window ($geometry) is larger than the screen"
	terminate "SIGTERM with $setting = 1e9"
	[ "$(stored_float "$config" "$setting")" = "1e+09" ] \
		|| fail "$setting = 1e9 was stored as $(stored_float "$config" "$setting")"
done

# --- Run 2: a FIFO in a font folder -------------------------------------------------------------

step "a FIFO named like a font: the other fonts show"
export XDG_DATA_HOME=$out/fifo-data
mkdir -p "$XDG_DATA_HOME/glyphra-test-fonts/folder.ttf"
mkfifo "$XDG_DATA_HOME/glyphra-test-fonts/waiting.ttf" || fail "cannot make a FIFO"
# A cache of its own: fontconfig has never seen the folder and has to look into every file.
export XDG_CACHE_HOME=$out/fifo-cache
config=$out/fifo-settings
write_settings "$config" splashscreen=i:0
start_glyphra "$config" "$out/fifo.log"
wait_until 15 list_shows || fail "the FIFO kept the list window from showing"
sleep 0.5
shot 02-fifo
[ "$(dark_share 02-fifo 180x40+60+75)" -gt 20 ] || fail "the list window shows no fonts"
terminate "SIGTERM with a FIFO in a font folder"
grep -q '^Fonts found: [1-9][0-9]*$' "$out/fifo.log" || fail "no fonts found: $(cat "$out/fifo.log")"

# --- Run 3: a FIFO that fontconfig waits on for good --------------------------------------------

step "a FIFO out of the program's reach: SIGTERM still ends the program"
deep=$XDG_DATA_HOME/glyphra-test-fonts
for level in $(seq 18); do
	deep=$deep/d$level
done
mkdir -p "$deep"
mkfifo "$deep/deep.ttf" || fail "cannot make the deep FIFO"
export XDG_CACHE_HOME=$out/deep-cache
config=$out/deep-settings
mkdir -p "$config"
start_glyphra "$config" "$out/deep.log"
sleep 2
shot 03-waiting
kill -0 "$app_pid" 2> /dev/null || fail "the program ended by itself: $(cat "$out/deep.log")"
terminate "SIGTERM while fontconfig waits"
grep -q "quit while starting; the settings were saved" "$out/deep.log" \
	|| fail "no word of the quit: $(cat "$out/deep.log")"
[ "$(stored_frame "$config")" = "50 50 650 485" ] \
	|| fail "no settings after the quit: $(stored_frame "$config")"
unset XDG_DATA_HOME
export XDG_CACHE_HOME=$build/test-cache

# --- Run 4: drags released outside the window, under openbox ------------------------------------

e2e_cleanup
xvfb_pid=
wm_pid=
start_x --wm
step "openbox: drags released outside the window end there"
config=$out/drag-settings
write_settings "$config" splashscreen=i:0
start_glyphra "$config" "$out/drag.log"
wait_until 15 list_shows || fail "openbox: no list window"
sleep 0.5
read -r list x y width height <<< "$(glyphra_windows | head -n 1)"
for drag in 1 2 3; do
	xdotool mousemove $((x + 100)) $((y + 80)) mousedown 1
	for point in "$((x + 110)) $((y + 150))" "$((x + 300)) $((y + 300))" "900 700" "1000 740"; do
		xdotool mousemove $point
	done
	xdotool mouseup 1
	# Presses at one spot within half a second count as a double click, which opens a detail
	# window over the grid.
	sleep 0.6
done
shot 04-dragged-out
[ "$(dark_share 04-dragged-out 300x200+720+560)" -eq 1000 ] || fail "openbox: the drag image stayed"
# The box right of the dragged one: its far end, past its texts, turns to the selection colour.
xdotool mousemove $((x + 300)) $((y + 80)) click 1
selected_there() {
	shot 05-selected
	[ "$(pixel 05-selected $((x + 386)) $((y + 80)))" = "160 200 240" ]
}
wait_until 10 selected_there || fail "openbox: a click after the drags did not select"
xdotool windowfocus --sync "$list" key ctrl+q
expect_exit "openbox: Ctrl+Q after the drags"
[ -f "$config/Glyphra_prefs" ] || fail "openbox: no settings after Ctrl+Q"

echo "$e2e_name passed; screenshots in $out"
