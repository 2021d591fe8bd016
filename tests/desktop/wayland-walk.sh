# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by tests/desktop/desktop-test: the lab as a Wayland client, on weston
# (its X11 back end drawing with pixman into an Xvfb of its own, so it needs no
# GPU and takes real input from xdotool). A Wayland program cannot place its
# windows or learn where the compositor put them: the main window is found on
# the screen by its page-1 text box, every other window by what a screenshot
# shows changed, and input goes where the compositor's focus is.

WL_SOCKET=ocklab-wayland
WL_SCREEN=(1366 768)
WL_PARK=(1365 767) # the pointer waits here, off the windows, between looks
WL_PANEL=32        # weston's panel at the top, with its clock, is never compared
# weston hands the keyboard back to the window under a closed box only once
# the box's closing animation has run; keys typed sooner are lost.
WL_CLOSED=1.5

# A screenshot of the whole output, the pointer parked first (weston draws it).
wl_shot() {
    local file
    file=$(shot_name "wayland-$1")
    xdotool mousemove "${WL_PARK[@]}"
    sleep 0.1
    import -window root "PNG24:$file" 2>>"$WORK/import.log"
    echo "$file"
}

# "W H X Y" of the box round what differs between two screenshots below the
# panel and outside further boxes "X0,Y0 X1,Y1" given (title bars, which show
# their window active or not); "0 0 ..." when nothing does.
wl_changed() {
    local before=$1 after=$2 masks=(-draw "rectangle 0,0 $((WL_SCREEN[0] - 1)),$((WL_PANEL - 1))") box
    shift 2
    for box in "$@"; do masks+=(-draw "rectangle $box"); done
    convert "$before" "$after" -compose difference -composite -fill black "${masks[@]}" -threshold 3% \
        -format '%@' info: 2>/dev/null | tr 'x+' '  '
}

# Waits up to SECONDS for the screen to differ from BEFORE, then for it to
# stop changing; prints the settled screenshot.
wl_await_change() {
    local before=$1 end file previous= w
    end=$(deadline "${2:-5}")
    while :; do
        file=$(wl_shot await)
        read -r w _ < <(wl_changed "$before" "$file")
        [ "${w:-0}" != 0 ] && break
        rm -f "$file"
        past "$end" && { echo "$before"; return 1; }
        sleep 0.2
    done
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.2
        previous=$file
        file=$(wl_shot settle)
        read -r w _ < <(wl_changed "$previous" "$file")
        [ "${w:-0}" = 0 ] && break
    done
    echo "$file"
}

# A click at client coordinates of the main window.
wl_click() { xdotool mousemove $((WL_X + $1)) $((WL_Y + $2)) click 1; }

# The main window's client origin, from its page-1 text box (337 x 409 of
# white at client 16, 8); waits up to SECONDS.
wl_find_main() {
    local end file box
    end=$(deadline "$1")
    while :; do
        file=$(wl_shot main)
        box=$(convert "$file" -fill black +opaque white -define connected-components:verbose=true \
            -define connected-components:area-threshold=50000 -connected-components 4 null: 2>/dev/null |
            awk '$2 ~ /^337x409\+/ && $NF == "srgb(255,255,255)" {print $2; exit}')
        if [ -n "$box" ]; then
            IFS=x+ read -r _ _ WL_X WL_Y <<<"$box"
            WL_X=$((WL_X - 16)) WL_Y=$((WL_Y - 8))
            return 0
        fi
        past "$end" && return 1
        program_running || return 1
        sleep 0.3
    done
}

# A point of the main window's background that the window which opened
# between BEFORE and AFTER does not cover: by the page buttons' frames, or the
# window's top corners.
wl_free_point() {
    local before=$1 after=$2 x y
    for point in "4 457" "636 457" "4 4" "636 4"; do
        read -r x y <<<"$point"
        x=$((WL_X + x)) y=$((WL_Y + y))
        if [ "$(convert "$before" -crop "5x5+$((x - 2))+$((y - 2))" +repage -format '%#' info:)" = \
            "$(convert "$after" -crop "5x5+$((x - 2))+$((y - 2))" +repage -format '%#' info:)" ]; then
            echo $((x - WL_X)) $((y - WL_Y))
            return 0
        fi
    done
    return 1
}

# Share of the pixels in the box W H X Y that differ between two screenshots (percent).
wl_differing() {
    local w=$3 h=$4 x=$5 y=$6
    convert "$1" "$2" -crop "${w}x${h}+${x}+${y}" +repage -compose difference -composite -threshold 3% \
        -format '%[fx:round(100 * mean)]' info: 2>/dev/null
}

# The window that opened between BEFORE and OPEN stays in front when the main
# window's background is clicked: the screen stays as it was, but for the
# window's title bar, which may show it inactive.
wl_click_behind() {
    local what=$1 before=$2 open=$3 point after w h x y differ
    if ! point=$(wl_free_point "$before" "$open"); then
        fail "$what: a point of the main window it leaves free: none of those tried"
        return 1
    fi
    wl_click $point
    after=$(wl_shot after-click)
    read -r w h x y < <(wl_changed "$before" "$open")
    differ=$(wl_differing "$open" "$after" "$w" $((h - 40)) "$x" $((y + 40)))
    [ "${w:-0}" != 0 ] && [ "$differ" -le 2 ]
    check $? "$what: a click on the main window ($point) leaves it in front ($differ % of it changed)"
}

# The red curve's rows in the main window's upper plot.
wl_plot() {
    local file
    file=$(shot_name "wayland-plot")
    import -window root -crop "${UPPER_PLOT[2]}x${UPPER_PLOT[3]}+$((WL_X + UPPER_PLOT[0]))+$((WL_Y + UPPER_PLOT[1]))" \
        +repage "PNG24:$file" 2>>"$WORK/import.log"
    echo "$file"
}

# One press of «Следующая страница», waiting for the page to change.
wl_next() {
    local before
    before=$(wl_shot page)
    wl_click "${NEXT_PAGE[@]}"
    wl_await_change "$before" 3 >/dev/null
}

# One press of «Предыдущая страница».
wl_prev() {
    local before
    before=$(wl_shot page)
    wl_click "${PREV_PAGE[@]}"
    wl_await_change "$before" 3 >/dev/null
}

# From page 17 back to page 3 for variant 7 and on again: pages 9 and 11 ask
# for the quantization and the code again, and the report's figures of
# variant 7 are those of the straight way on X11 (figures-fresh.txt of
# changed_path_run, whose N and step this walk has too).
wl_changed_path() {
    local before open report line compared=0 missing=0 i
    for ((i = 17; i > 3; i--)); do wl_prev; done
    before=$(wl_shot page-3-again)
    wl_click "${SIGNAL_BUTTON[@]}"
    open=$(wl_await_change "$before") || { fail "Wayland: «Задание сигнала» opens again: nothing came"; return 1; }
    # Opened again, it has the focus where it was left, on its button: Tab
    # goes round to the field and selects what it holds.
    xdotool key --delay 50 Tab 7 Tab Return
    sleep "$WL_CLOSED"
    for i in 4 5 6 7 8; do wl_next; done
    before=$(wl_shot page-8-again)
    wl_click "${NEXT_PAGE[@]}"
    open=$(wl_await_change "$before") || { fail "Wayland: page 9 after the variant changed asks for the step: nothing came"; return 1; }
    ok "Wayland: page 9 after the variant changed from 5 to 7 asks for the step again"
    xdotool key Return # the message
    sleep "$WL_CLOSED"
    xdotool key --delay 50 Tab Return # the step window, «1» taken as it stands
    sleep "$WL_CLOSED"
    wl_next
    before=$(wl_shot page-10-again)
    wl_click "${NEXT_PAGE[@]}"
    wl_await_change "$before" >/dev/null
    xdotool key Return # the message: the code is made again
    sleep "$WL_CLOSED"
    for i in 12 13 14 15 16 17; do wl_next; done
    wl_click 4 457
    before=$(wl_shot before-second-save)
    xdotool key ctrl+s
    wl_await_change "$before" >/dev/null || { fail "Wayland: Ctrl+S asks for the name again: nothing came"; return 1; }
    xdotool type --delay 50 "Wayland2"
    xdotool key Return
    sleep "$WL_CLOSED"
    xdotool key Return
    report="$DOCUMENTS/ОЦК — Wayland2 S. — WL-1 — $(date +%F).odt"
    for ((i = 0; i < 50; i++)); do
        [ -s "$report" ] && break
        sleep 0.1
    done
    [ -s "$report" ] || { fail "Wayland: the report after the changed variant is saved: it was not ($(ls "$DOCUMENTS" | tr '\n' ' '))"; return 1; }
    [ -s "$WORK/figures-fresh.txt" ] || { fail "Wayland: the straight way's figures to compare with: changed_path_run left none"; return 1; }
    while IFS= read -r line; do
        # The stages a change leaves behind; the signal's own plot keeps the
        # label size of the page it was drawn on.
        case $line in *" Квантование: вариант 7"* | *" Кодирование (ИКМ): вариант 7"*) ;; *) continue ;; esac
        compared=$((compared + 1))
        grep -qxF "$line" "$WORK/figures-fresh.txt" || { missing=$((missing + 1)); echo "    | not in the straight way's report: ${line#* }"; }
    done < <(report_figures "$report")
    [ "$compared" -ge 2 ] && [ "$missing" = 0 ]
    check $? "Wayland: each of the $compared figures of variant 7 after going back is the straight way's figure of that caption ($missing differ)"
}

wayland_run() {
    local before open box file i rows status report
    stop
    APP_PID= WM_PID= XVFB_PID= GIVEN_DISPLAY=
    SCREEN="${WL_SCREEN[0]}x${WL_SCREEN[1]}x24" NO_WM=1 start_x
    rm -f "$WORK/runtime/$WL_SOCKET"
    # Without its on-screen keyboard, which would come up over the page buttons.
    printf '[input-method]\npath=\n' >"$WORK/weston.ini"
    XDG_RUNTIME_DIR=$WORK/runtime weston --config="$WORK/weston.ini" --backend=x11-backend.so --use-pixman --width="${WL_SCREEN[0]}" \
        --height="${WL_SCREEN[1]}" --socket="$WL_SOCKET" --idle-time=0 >"$WORK/weston.log" 2>&1 &
    WM_PID=$!
    for ((i = 0; i < 100; i++)); do
        [ -S "$WORK/runtime/$WL_SOCKET" ] && break
        sleep 0.1
    done
    [ -S "$WORK/runtime/$WL_SOCKET" ] || { fail "Wayland: weston starts: it did not ($(tail -1 "$WORK/weston.log"))"; return 1; }
    sleep 1.5 # its desktop shell draws the background and the panel
    echo "-- the Wayland pass on weston, ${WL_SCREEN[0]}x${WL_SCREEN[1]}"

    before=$(wl_shot desktop)
    start_program QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WL_SOCKET"
    # The screen-size warning comes first, with the keyboard focus.
    box=$(wl_await_change "$before" 10)
    check $? "Wayland: the warning about the screen comes"
    xdotool key Return
    if ! wl_find_main 10; then
        if program_running; then
            fail "Wayland: after the warning the main window shows page 1: it was not found"
        else
            wait "$APP_PID"
            status=$?
            APP_PID=
            fail "Wayland: the program stays alive after the warning: it ended with status $status ($(tail -2 "$WORK/program.log" | tr '\n' ' '))"
        fi
        return 1
    fi
    ok "Wayland: after the warning the program runs and shows page 1 (client area at $WL_X,$WL_Y)"

    # Page 3: the signal window stays in front and takes the variant typed.
    wl_next && wl_next
    before=$(wl_shot page-3)
    wl_click "${SIGNAL_BUTTON[@]}"
    open=$(wl_await_change "$before") || { fail "Wayland: «Задание сигнала» opens: nothing came"; return 1; }
    wl_click_behind "Wayland: «Задание сигнала»" "$before" "$open"
    xdotool key --delay 50 ctrl+a 5 Tab Return
    for ((i = 0; i < 25; i++)); do
        file=$(wl_plot)
        rows=$(curve_rows "$file")
        [ "$rows" = "${SIGNAL_ROWS[5]}" ] && break
        sleep 0.2
    done
    [ "$rows" = "${SIGNAL_ROWS[5]}" ]
    check $? "Wayland: «5» typed into «Задание сигнала» after the click is taken: the upper plot shows test signal 5 (rows ${rows:-none})"

    # Page 5: the range message over the frequency window stays in front and
    # takes Return; the window then takes the frequency typed.
    wl_next && wl_next
    before=$(wl_shot page-5)
    wl_click "${FD_BUTTON[@]}"
    open=$(wl_await_change "$before") || { fail "Wayland: the frequency window opens: nothing came"; return 1; }
    xdotool key --delay 50 ctrl+a 9 Tab
    box=$(wl_await_change "$open") || { fail "Wayland: «9» and Tab bring the range message: nothing came"; return 1; }
    wl_click_behind "Wayland: the range message" "$open" "$box"
    xdotool key Return
    sleep "$WL_CLOSED"
    xdotool key --delay 50 ctrl+a 7 Tab Return
    for ((i = 0; i < 25; i++)); do
        file=$(wl_plot)
        has_pulses "$file" && break
        sleep 0.2
    done
    has_pulses "$file"
    check $? "Wayland: after the message, «7» typed into the frequency window is taken: the sampling pulses are drawn"

    # Pages 6 to 17, with the forced quantization of page 9 and coding of page 11.
    wl_next && wl_next && wl_next
    before=$(wl_shot page-8)
    wl_click "${NEXT_PAGE[@]}"
    wl_await_change "$before" >/dev/null
    xdotool key Return # the message
    sleep "$WL_CLOSED"
    xdotool key --delay 50 Tab Return # the step window, «1» taken as it stands
    sleep "$WL_CLOSED"
    wl_next
    before=$(wl_shot page-10)
    wl_click "${NEXT_PAGE[@]}"
    wl_await_change "$before" >/dev/null
    xdotool key Return # the message
    sleep "$WL_CLOSED"
    for i in 12 13 14 15 16 17; do wl_next; done

    # Page 17: «Тракт приема», then a dialog of the main window over it.
    before=$(wl_shot page-17)
    wl_click "${EXPERIMENT_BUTTON[@]}"
    open=$(wl_await_change "$before") || { fail "Wayland: «Тракт приема» opens: nothing came"; return 1; }
    local tw=327 th=291 tx ty dw dh dx dy ix iy iw ih
    # Its client area, from its «Декодер» box (pure yellow, 169 x 21 at 40, 104).
    read -r _ _ tx ty < <(convert "$open" -fill black +opaque '#FFFF00' -format '%@' info: | tr 'x+' '  ')
    tx=$((tx - 40)) ty=$((ty - 104))
    wl_click 4 457
    before=$(wl_shot before-save)
    xdotool key ctrl+s
    box=$(wl_await_change "$before") || { fail "Wayland: Ctrl+S with «Тракт приема» open asks for the name: nothing came"; return 1; }
    # The dialog is what changed but for the two title bars.
    read -r dw dh dx dy < <(wl_changed "$before" "$box" "$((tx - 4)),$((ty - 32)) $((tx + tw + 4)),$((ty - 1))" \
        "$((WL_X - 4)),$((WL_Y - 32)) $((WL_X + 644)),$((WL_Y - 1))")
    # The reception window's client area shows the dialog where they overlap.
    ix=$((dx > tx ? dx : tx)) iy=$((dy > ty ? dy : ty))
    iw=$(((dx + dw < tx + tw ? dx + dw : tx + tw) - ix)) ih=$(((dy + dh < ty + th ? dy + dh : ty + th) - iy))
    if [ "$iw" -gt 20 ] && [ "$ih" -gt 20 ]; then
        local shown
        shown=$(wl_differing "$before" "$box" "$iw" "$ih" "$ix" "$iy")
        [ "$shown" -ge 50 ]
        check $? "Wayland: the name dialog is in front of «Тракт приема» where they overlap ($shown % of ${iw}x${ih} shows it)"
    else
        ok "Wayland: the name dialog and «Тракт приема» do not overlap"
    fi
    # Typed into the fields, which a new run leaves empty (the X11 walks'
    # names are not offered): the first has the focus when the dialog opens,
    # each next one when Tab reaches it.
    xdotool type --delay 50 "Wayland"
    xdotool key Tab
    xdotool type --delay 50 "Student"
    xdotool key Tab
    xdotool type --delay 50 "WL-1"
    xdotool key Return
    sleep "$WL_CLOSED"
    xdotool key Return # the save dialog, the name proposed
    report="$DOCUMENTS/ОЦК — Wayland S. — WL-1 — $(date +%F).odt"
    for ((i = 0; i < 50; i++)); do
        [ -s "$report" ] && break
        sleep 0.1
    done
    [ -s "$report" ] && unzip -p "$report" content.xml | grep -qF "Wayland Student"
    check $? "Wayland: the report is saved with the name typed ($(ls "$DOCUMENTS" | tr '\n' ' '))"

    # Page 18: the test passed, and the program ends well and silent. The
    # reception window is closed by its close button first: the compositor
    # may have put it over the page buttons.
    xdotool mousemove $((tx + tw - 14)) $((ty - 15)) click 1
    sleep "$WL_CLOSED"
    wl_changed_path
    wl_next
    for i in 1 2 3 1 5 3 1 2 2 2 3 1 2 2 1; do
        wl_click "${ANSWER_FIELD[@]}"
        xdotool type --delay 30 "$i"
        wl_click "${NEXT_QUESTION[@]}"
        sleep 0.2
    done
    sleep 1
    xdotool key Return # the score
    check_program_ends "Wayland: after the passed test"
    program_silent
}
