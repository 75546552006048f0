#!/bin/bash
# End-to-end test of the scale factor: the glyphra binary on a 2560 x 1600 Xvfb under openbox,
# once with GLYPHRA_SCALE=1 and once with GLYPHRA_SCALE=2, the same steps each time, in logical
# coordinates that the second run doubles:
#  - the list window opens at its default frame, on the device twice as large at scale 2;
#  - a click selects the font under it (the pointer's position is divided back);
#  - a double click opens the font's detail window; resting on its next-page button shows the
#    tooltip; the preferences window opens from the Edit menu;
#  - Ctrl+Q stores the logical frame at both scales.
# Then each picture of the scale-2 run, halved, is the scale-1 picture: the grid's lines are
# exactly twice as thick and twice as far apart, and the whole window differs only where text
# is drawn from larger glyphs (a small share of pixels).
#
#	tests/e2e/hidpi-e2e.sh BUILD_DIR [OUTPUT_DIR]
#
# Screenshots and logs stay in OUTPUT_DIR. Exit status: 0 passed or skipped (a tool is
# missing: one line says which), 1 failed.

set -u
source "$(dirname "$0")/lib.sh"
e2e_init hidpi-e2e "${1:-}" "${2:-}"
command -v compare > /dev/null || { echo "hidpi-e2e skipped: compare is not installed"; exit 0; }

for helper in close-window wm-request; do
	cc -O2 -o "$out/$helper" "$source_dir/tests/e2e/$helper.c" -lX11 \
		|| fail "cannot build the $helper helper"
done
E2E_SCREEN=2560x1600x24 start_x --wm

# The content's position and size on the screen, "X Y WIDTH HEIGHT", whatever openbox drew.
content_frame() {
	"$out/wm-request" frame "$1" 2> /dev/null
}

window_named() {
	xdotool search --onlyvisible --name "^$1\$" 2> /dev/null | head -n 1
}

# The visible windows of the program that are neither the list window nor untitled.
other_windows() {
	local id title
	for id in $(xdotool search --onlyvisible --name '.' 2> /dev/null); do
		title=$(xdotool getwindowname "$id" 2> /dev/null)
		[ "$title" != Glyphra ] && content_frame "$id" > /dev/null 2>&1 && echo "$id"
	done
}

count_others() {
	[ "$(other_windows | wc -l)" -eq "$1" ]
}

# The device point of a logical point of a window whose content is at logical (x, y): the
# middle of its block of pixels.
at() {
	echo $((scale * ($1 + $3) + scale / 2)) $((scale * ($2 + $4) + scale / 2))
}

# A logical rectangle of the screen "W H X Y" cut out of a screenshot into NAME.png.
crop() {
	convert "$out/$1.png" -crop "$((scale * $3))x$((scale * $4))+$((scale * $5))+$((scale * $6))" \
		+repage "$out/$2.png" || fail "cannot crop $1"
}

# Everything one run does, at the scale $scale; the pictures are named after the scale.
session() {
	local s=$scale config=$out/settings-$scale
	step "scale $s: the list window"
	GLYPHRA_SCALE=$s start_glyphra "$config" "$out/run-$s.log"
	# The splash screen (titled like the list window) goes by itself.
	wait_until 15 count_windows 2 || fail "scale $s: the splash screen and the list window did not both show"
	wait_until 15 count_windows 1 || fail "scale $s: the splash screen stayed"
	list=$(window_named Glyphra)
	[ "$(content_frame "$list")" = "$((50 * s)) $((50 * s)) $((601 * s)) $((436 * s))" ] \
		|| fail "scale $s: the list window's content is at $(content_frame "$list")"
	xdotool mousemove 2500 1500
	sleep 0.5
	shot "s$s-screen-list"
	crop "s$s-screen-list" "s$s-list" 601 436 50 50

	step "scale $s: a click selects the font under the pointer"
	xdotool mousemove $(at 100 90 50 50) click 1
	sleep 0.3
	xdotool mousemove 2500 1500
	sleep 0.5
	shot "s$s-screen-selected"
	crop "s$s-screen-selected" "s$s-selected" 601 436 50 50

	step "scale $s: a double click opens the detail window, with its tooltip"
	xdotool mousemove $(at 100 90 50 50) click --repeat 2 --delay 80 1
	wait_until 15 count_others 1 || fail "scale $s: no detail window"
	detail=$(other_windows)
	read -r dx dy dw dh <<< "$(content_frame "$detail")"
	eval "detail_size_$s='$dw $dh'"
	xdotool mousemove 2500 1500
	sleep 0.5
	shot "s$s-screen-detail"
	convert "$out/s$s-screen-detail.png" -crop "${dw}x${dh}+${dx}+${dy}" +repage \
		"$out/s$s-detail.png"
	# The next-page button, 5 pixels in from the right and the top, 16 wide.
	local lw=$((dw / s)) ldx=$((dx / s)) ldy=$((dy / s))
	xdotool mousemove $(at $((lw - 1 - 5 - 16)) $((5 + 16)) "$ldx" "$ldy")
	sleep 0.2
	xdotool mousemove $(at $((lw - 1 - 5 - 15)) $((5 + 16)) "$ldx" "$ldy")
	# The tooltip's pale yellow below the pointer, measured as its bounding box.
	local region="$((80 * s))x$((40 * s))+$((scale * (ldx + lw - 1 - 5 - 15) - 40 * s))+$((scale * (ldy + 5 + 16) + 8 * s))"
	wait_until 10 bash -c "import -display $DISPLAY -window root '$out/s$s-screen-tooltip.png' 2> /dev/null \
		&& [ \"\$(convert '$out/s$s-screen-tooltip.png' -crop $region \
			-fill black +opaque 'rgb(250,250,200)' -format '%[fx:int(1000*mean)]' info:)\" -gt 100 ]" \
		|| fail "scale $s: no tooltip below the next-page button"
	eval "tooltip_$s='$(convert "$out/s$s-screen-tooltip.png" -crop "$region" +repage \
		-fill black +opaque 'rgb(250,250,200)' -trim -format '%w %h' info:)'"
	"$out/close-window" "$detail"
	wait_until 10 count_others 0 || fail "scale $s: the detail window did not close"

	step "scale $s: the preferences window"
	xdotool mousemove $(at 56 11 50 50) click 1
	sleep 0.3
	xdotool mousemove $(at 99 32 50 50) click 1
	wait_until 10 bash -c "xdotool search --onlyvisible --name '^Preferences\$' > /dev/null" \
		|| fail "scale $s: \"Preferences…\" opened no window"
	prefs=$(window_named Preferences)
	sleep 0.5
	read -r px py pw ph <<< "$(content_frame "$prefs")"
	[ "$pw $ph" = "$((401 * s)) $((301 * s))" ] \
		|| fail "scale $s: the preferences window is $pw x $ph"
	xdotool mousemove 2500 1500
	sleep 0.3
	shot "s$s-screen-prefs"
	convert "$out/s$s-screen-prefs.png" -crop "${pw}x${ph}+${px}+${py}" +repage "$out/s$s-prefs.png"
	"$out/close-window" "$prefs"
	wait_until 10 count_others 0 || fail "scale $s: the preferences window did not close"

	step "scale $s: Ctrl+Q stores the logical frame"
	xdotool windowactivate --sync "$list" key ctrl+q
	expect_exit "scale $s: Ctrl+Q"
	[ "$(stored_frame "$config")" = "50 50 650 485" ] \
		|| fail "scale $s: the stored frame is $(stored_frame "$config")"
}

scale=1
session
scale=2
session

# The pixels that differ by more than a third between the scale-1 picture and the scale-2
# one halved (each 2 x 2 block averaged), in thousandths of the picture.
differing() {
	convert "$out/s2-$1.png" -filter box -resize 50% "$out/s2-$1-halved.png"
	local count
	count=$(compare -metric AE -fuzz 33% "$out/s1-$1.png" "$out/s2-$1-halved.png" null: 2>&1)
	echo $((1000 * ${count%%.*} / $(convert "$out/s1-$1.png" -format '%[fx:w*h]' info:)))
}

step "the grid's lines at scale 2 lie exactly on the doubled ones"
# Lines of black pixels along a row or a column of the list window at scale 1, and what lies
# along the middle of the same logical row or column at scale 2: each line at x must come
# back as x * 2 and x * 2 + 1, and nothing else.
doubled_lines() {
	local kind=$1 at=$2 length=$3 one two
	one=$(black_along s1-list "$kind" "$at" 0 "$length" | awk '{ printf "%d %d ", 2 * $1, 2 * $1 + 1 }')
	two=$(black_along s2-list "$kind" $((2 * at + 1)) 0 $((2 * length + 1)) | tr '\n' ' ')
	[ -n "$one" ] || fail "no grid lines along $kind $at at scale 1"
	[ "$one" = "$two" ] || fail "along $kind $at the lines at scale 1, doubled, are $one; at scale 2 $two"
}
# The grid's top line, found left of the texts; just below it only the columns' lines are black,
# and just left of the first column's line only the rows' lines (texts end short of it).
top=$(black_along s1-list column 5 15 80 | head -n 1)
[ -n "$top" ] || fail "no grid in the list window at scale 1"
doubled_lines row $((top + 2)) 600
columns=($(black_along s1-list row $((top + 2)) 0 600))
doubled_lines column $((columns[1] - 4)) 435

step "each picture at scale 2, halved, is the picture at scale 1"
[ "$detail_size_2" = "$(echo $detail_size_1 | awk '{ print 2 * $1, 2 * $2 }')" ] \
	|| fail "the detail window is $detail_size_2 at scale 2 and $detail_size_1 at scale 1"
read -r tw1 th1 <<< "$tooltip_1"
read -r tw2 th2 <<< "$tooltip_2"
[ $((tw2 - 2 * tw1)) -ge -2 ] && [ $((tw2 - 2 * tw1)) -le 2 ] && [ "$th2" -eq $((2 * th1)) ] \
	|| fail "the tooltip is $tw2 x $th2 at scale 2 and $tw1 x $th1 at scale 1"
for picture in list selected detail prefs; do
	share=$(differing $picture)
	echo "hidpi-e2e: $picture: $share / 1000 pixels differ"
	[ "$share" -le 20 ] || fail "$picture at scale 2 differs from scale 1 in $share / 1000 pixels"
done
# The comparison sees a selection: the list before and after the click differ.
[ "$(compare -metric AE -fuzz 33% "$out/s1-list.png" "$out/s2-selected-halved.png" null: 2>&1 | cut -d. -f1)" -gt 1000 ] \
	|| fail "the click at scale 2 selected nothing"

echo "hidpi-e2e passed"
