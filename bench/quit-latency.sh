#!/bin/bash
# How long the glyphra process lingers after its last window has gone from the screen, for each
# way of ending it: the close box, Ctrl+Q, SIGTERM and SIGHUP (the terminal closed), under a
# window manager (openbox) on a private X server. Prints the median and the largest of a few
# runs in milliseconds and judges nothing (make bench runs it).
#
#	bench/quit-latency.sh BUILD_DIR [RUNS]

set -u
source "$(dirname "$0")/../tests/e2e/lib.sh"
runs=${2:-5}
e2e_init quit-latency "$1" "$(cd "$1" && pwd)/bench-output/quit-latency"
cc -O2 -o "$out/wm-request" "$source_dir/tests/e2e/wm-request.c" -lX11 \
	|| fail "cannot build the wm-request helper"
cc -O2 -o "$out/close-window" "$source_dir/tests/e2e/close-window.c" -lX11 \
	|| fail "cannot build the close-window helper"
start_x --wm
config=$out/settings

# One run: starts glyphra, waits for its list window, ends it the given way and prints the
# milliseconds from the window's disappearance to the process's end.
linger() {
	local how=$1 list gone ended
	start_glyphra "$config" "$out/run.log"
	wait_until 15 bash -c "xdotool search --onlyvisible --name '^Glyphra$' > /dev/null" \
		|| fail "no window"
	# The splash screen (if any) has gone when one window is left.
	wait_until 15 count_windows 1 || fail "the splash screen stayed"
	list=$(xdotool search --onlyvisible --name '^Glyphra$')
	"$out/wm-request" wait-gone "$list" > "$out/gone" &
	local watcher=$!
	wait_until 10 grep -q waiting "$out/gone" || fail "cannot watch the window"
	case $how in
		close) "$out/close-window" "$list" ;;
		ctrl-q) xdotool windowfocus --sync "$list" key ctrl+q ;;
		term) kill -TERM "$app_pid" ;;
		hup) kill -HUP "$app_pid" ;;
	esac
	wait "$app_pid"
	ended=$(date +%s%N)
	app_pid=
	wait "$watcher"
	gone=$(tail -n 1 "$out/gone")
	echo $(((ended - gone) / 1000000))
}

printf "%-10s %10s %10s   (ms from the last window's disappearance to the process's end, %d runs)\n" \
	way median largest "$runs"
for how in close ctrl-q term hup; do
	figures=()
	for _ in $(seq "$runs"); do
		figures+=("$(linger "$how")")
	done
	sorted=($(printf "%s\n" "${figures[@]}" | sort -n))
	printf "%-10s %10s %10s\n" "$how" "${sorted[$((runs / 2))]}" "${sorted[$((runs - 1))]}"
done
