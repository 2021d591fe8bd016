# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the desktop tests (tests/desktop/desktop-test, tests/wine/desktop-test):
# what they share to drive the lab on an X server by real input and look at
# it: the checks' report, the X server and window manager, the windows,
# the clipboard, screenshots and their colours, the boxes, the paging, the
# plots and the test. The caller sets WORK, SHOTS and PROGRAM first and may
# define start_program anew.

LESSON="Лабораторная работа Исследование характеристик ОЦК          Страница "
BOX=ocklab # message and error boxes are titled with the program's file name

# Client coordinates of the main window's controls (640 x 461 client area).
NEXT_PAGE=(572 440)
PREV_PAGE=(436 440)
SIGNAL_BUTTON=(168 440)    # page 3
FD_BUTTON=(123 440)        # page 5
EXPERIMENT_BUTTON=(178 440) # «Квантование», «Вид АЧХ», «Вид АХ», «Тракт приема» share it
ANSWER_FIELD=(394 326)     # page 18
NEXT_QUESTION=(328 386)
UPPER_PLOT=(360 12 273 193) # x y w h of the upper plot on pages 3 and 5
TP_PLOT=(360 13 275 400)    # the reception path on page 17


# ---------------------------------------------------------------- reporting

CHECKS=0
FAILED=0

ok() { CHECKS=$((CHECKS + 1)); printf 'ok   %s\n' "$*"; }
# A failed check leaves a screenshot of the moment, named by its number.
fail() {
    CHECKS=$((CHECKS + 1)) FAILED=$((FAILED + 1))
    printf 'FAIL %s\n' "$*"
    [ -n "${DISPLAY:-}" ] && import -window root "PNG24:$SHOTS/failed-check-$CHECKS.png" 2>/dev/null
}
# check CONDITION-STATUS DESCRIPTION: one line either way
check() { if [ "$1" = 0 ]; then ok "$2"; else fail "$2"; fi; }

# ---------------------------------------------------------------- processes

XVFB_PID= WM_PID= APP_PID=

stop() {
    local pid
    for pid in "$APP_PID" "$WM_PID" "$XVFB_PID"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
}

finish() {
    stop
    if [ "$FAILED" = 0 ] && [ "$CHECKS" -gt 0 ]; then
        rm -rf "$WORK"
    else
        echo "Screenshots and logs kept in $WORK"
    fi
}
trap finish EXIT
trap 'exit 130' INT TERM

# An X server of the test's own, SCREEN in size, with openbox on it (none with
# NO_WM); or, when GIVEN_DISPLAY names one, the caller's, with openbox started
# there only when no window manager runs on it yet.
start_x() {
    local fdfile=$WORK/display i
    if [ -n "${GIVEN_DISPLAY:-}" ]; then
        export DISPLAY=$GIVEN_DISPLAY
        xdpyinfo >/dev/null 2>&1 || xwininfo -root >/dev/null 2>&1 ||
            { echo "desktop-test: cannot open the display $DISPLAY" >&2; exit 2; }
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
        start_wm
        return
    fi
    Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp 3>"$fdfile" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    # Up to a minute: on a machine busy with builds a large screen takes long.
    for ((i = 0; i < 600; i++)); do
        if grep -q '^[0-9]' "$fdfile" 2>/dev/null; then break; fi
        sleep 0.1
    done
    grep -q '^[0-9]' "$fdfile" || { echo "desktop-test: Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 2; }
    export DISPLAY=:$(head -1 "$fdfile")
    [ -n "${NO_WM:-}" ] || start_wm
}

start_wm() {
    local i
    openbox >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    for ((i = 0; i < 100; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
        sleep 0.1
    done
    echo "desktop-test: openbox did not start" >&2
    exit 2
}

# The program in its lesson folder, in a comma locale, its output kept apart:
# anything it prints is a fault. Arguments are further NAME=VALUE settings.
start_program() {
    (
        cd "$ROOT/lesson" || exit 1
        for v in $(env | sed -n 's/^\(LC_[A-Z_]*\)=.*/\1/p'); do unset "$v"; done
        unset LANGUAGE
        export LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$WORK/runtime XDG_CONFIG_HOME=$WORK/config "$@"
        exec "$PROGRAM"
    ) >"$WORK/program.log" 2>&1 &
    APP_PID=$!
}

program_running() { kill -0 "$APP_PID" 2>/dev/null; }

# ---------------------------------------------------------------- windows

# Timeouts: the moment SECONDS (fractions allowed) from now, in microseconds,
# and whether it has passed.
deadline() { echo $((${EPOCHREALTIME//[.,]/} + $(awk -v s="$1" 'BEGIN {printf "%d", s * 1000000}'))); }
past() { [ "${EPOCHREALTIME//[.,]/}" -ge "$1" ]; }

# The visible window whose title is exactly TITLE, waiting up to SECONDS.
find_window() {
    local title=$1 deadline id
    deadline=$(deadline "${2:-5}")
    while :; do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        past "$deadline" && return 1
        sleep 0.05
    done
}

# Succeeds once no visible window has the title, waiting up to SECONDS.
window_gone() {
    local title=$1 deadline
    deadline=$(deadline "${2:-5}")
    while xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
        past "$deadline" && return 1
        sleep 0.05
    done
}

# Succeeds when a window with the title shows up within SECONDS; for boxes
# that must not come.
window_appears() { find_window "$1" "$2" >/dev/null; }

focused_title() { xdotool getwindowfocus getwindowname 2>/dev/null; }

# Waits until the window titled TITLE has the keyboard focus.
wait_focus() {
    local title=$1 i
    for ((i = 0; i < 60; i++)); do
        [ "$(focused_title)" = "$title" ] && return 0
        sleep 0.05
    done
    return 1
}

# "x y w h" of a window's client area on the screen.
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# "left right top bottom" of the frame the window manager put around it,
# once it has said (it may not have yet when the window has just shown).
frame_extents() {
    local i extents
    for ((i = 0; i < 40; i++)); do
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
        [ -n "$extents" ] && break
        sleep 0.05
    done
    echo "${extents:-0 0 0 0}"
}

# "x y w h" of the window with its frame.
frame_geometry() {
    local x y w h l r t b
    read -r x y w h < <(client_geometry "$1")
    read -r l r t b < <(frame_extents "$1")
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# Waits until a window that has just shown stops moving: a window may be
# placed again once it is laid out. STEADY: how many readings a tenth of a
# second apart must agree (2 unless said).
wait_settled() {
    local i previous= now same=1
    for ((i = 0; i < 30; i++)); do
        now=$(frame_geometry "$1")
        if [ "$now" = "$previous" ]; then
            same=$((same + 1))
            [ "$same" -ge "${2:-2}" ] && return 0
        else
            same=1
        fi
        previous=$now
        sleep 0.1
    done
}

screen_size() { xwininfo -root | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}'; }

# A real click at client coordinates of a window.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Real key presses to whatever has the focus.
keys() { xdotool key --delay 30 "$@"; }
type_text() { xdotool type --delay 30 "$1"; }

# The report's name dialog: the surname, the name and the group, each pasted
# over what the field holds (XTEST types Cyrillic by remapping a spare key for
# each letter, and letters go missing when that is done fast); then Return on
# the button the last Tab reached, «Сохранить…».
fill_student() {
    local field
    for field in "$@"; do
        printf '%s' "$field" | xclip -selection clipboard -i 2>>"$WORK/clipboard.log"
        keys ctrl+a ctrl+v Tab
    done
    keys Return
}

page_number() { xdotool getwindowname "$MAIN" 2>/dev/null | sed -n "s/^${LESSON}//p"; }

# Waits until the main window shows page N.
wait_page() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ "$(page_number)" = "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# ---------------------------------------------------------------- clipboard

# The text of the focused field, taken the way a student would: Ctrl+A, Ctrl+C,
# then the clipboard. The clipboard is emptied first, so a copy that did not
# happen reads as nothing. With SELECTED the copy is taken as the field
# stands, so only text already selected comes back.
field_text() {
    printf '' | xclip -selection clipboard -i 2>>"$WORK/clipboard.log"
    if [ "${1:-}" = selected ]; then keys ctrl+c; else keys ctrl+a ctrl+c; fi
    sleep 0.1
    timeout 5 xclip -selection clipboard -o 2>>"$WORK/clipboard.log"
}

# ---------------------------------------------------------------- screenshots

# Screenshots are named by the time they were taken, so they list in order.
shot_name() { echo "$SHOTS/${EPOCHREALTIME//[.,]/}-$1.png"; }

# The part X Y W H (client coordinates of window WIN) once the screen has
# stopped changing there; prints the path of the crop.
settled_crop() {
    local name=$1 win=$2 x=$3 y=$4 w=$5 h=$6 cx cy cw ch i file previous= hash
    read -r cx cy cw ch < <(client_geometry "$win")
    for ((i = 0; i < 20; i++)); do
        [ -n "$previous" ] && rm -f "$file"
        file=$(shot_name "$name")
        import -window root -crop "${w}x${h}+$((cx + x))+$((cy + y))" +repage "PNG24:$file" 2>>"$WORK/import.log"
        hash=$(identify -format '%#' "$file")
        [ "$hash" = "$previous" ] && break
        previous=$hash
        sleep 0.1
    done
    echo "$file"
}

# A settled crop (NAME WIN X Y W H as for settled_crop) for which the command
# TEST, given the crop's path as its last word, succeeds; waits up to 3
# seconds for it, as a window may still be drawing. Prints the last crop taken.
await_crop() {
    local test=$1 file deadline
    shift
    deadline=$(deadline 3)
    while :; do
        file=$(settled_crop "$@")
        if eval "$test \"\$file\""; then echo "$file"; return 0; fi
        if past "$deadline"; then echo "$file"; return 1; fi
        rm -f "$file"
        sleep 0.1
    done
}

same_pixels() { [ "$(identify -format '%#' "$1")" = "$(identify -format '%#' "$2")" ]; }
differs_from() { ! same_pixels "$1" "$2"; }

colour_count() { convert "$1" -format '%k' info:; }

# How many pixels of the image have exactly the colour #RRGGBB.
pixels_of() {
    convert "$1" -format %c histogram:info:- | awk -v c=" $2 " 'index(toupper($0), c) {n += $1} END {print n + 0}'
}

# "x y w h" of the box around the pixels of colour #RRGGBB, or nothing.
bbox_of() {
    [ "$(pixels_of "$1" "$2")" -gt 0 ] || return 0
    convert "$1" -fill black +opaque "$2" -format '%@' info: | tr 'x+' '  ' | awk '{print $3, $4, $1, $2}'
}

# How many pixels of the image are a strong red, as in an error icon.
red_pixels() { convert "$1" -fx '(r > 0.7 && g < 0.3 && b < 0.3) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:; }

# ---------------------------------------------------------------- common checks

# "x y" of the main window's visible part: its client area and title bar,
# its frame without the border (the screen's corner on 640 x 480).
main_corner() {
    local cx cy l t
    read -r cx cy _ _ < <(client_geometry "$MAIN")
    read -r l _ t _ < <(frame_extents "$MAIN")
    echo "$cx" $((cy - t + l))
}

# Where a window stands: its frame at the position stored with it, taken from
# the main window's visible part (times ZOOM), as on a 640 x 480 screen that
# the main window fills, and all of it on the screen.
check_place() {
    local what=$1 win=$2 want_x=$3 want_y=$4 zoom=${ZOOM:-1} fx fy fw fh cx cy cw ch sw sh mx my dx dy
    wait_settled "$win"
    read -r fx fy fw fh < <(frame_geometry "$win")
    read -r cx cy cw ch < <(client_geometry "$win")
    read -r sw sh < <(screen_size)
    read -r mx my < <(main_corner)
    local seen="frame at ($fx,$fy) ${fw}x${fh}, client at ($cx,$cy) ${cw}x${ch}, the main window's corner at ($mx,$my)"
    # A zoomed position is rounded to whole pixels of the unzoomed frame.
    dx=$((fx - mx - zoom * want_x)) dy=$((fy - my - zoom * want_y))
    [ "${dx#-}" -lt "$zoom" ] && [ "${dy#-}" -lt "$zoom" ]
    check $? "$what opens with its frame at ($want_x,$want_y)$([ "$zoom" = 1 ] || echo " times $zoom") from the main window's corner: $seen"
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$sw" ] && [ $((fy + fh)) -le "$sh" ]
    check $? "$what lies wholly on the ${sw}x${sh} screen: $seen"
}

# Succeeds when window UPPER is stacked above window LOWER.
stacked_above() {
    local list upper=$(($1)) lower=$(($2)) id i=0 at_upper= at_lower=
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr -d ',')
    for id in $list; do
        i=$((i + 1))
        [ $((id)) = "$upper" ] && at_upper=$i
        [ $((id)) = "$lower" ] && at_lower=$i
    done
    [ -n "$at_upper" ] && [ -n "$at_lower" ] && [ "$at_upper" -gt "$at_lower" ]
}

# A click on the main window's background (by the page buttons' frame) while
# the window titled TITLE (WIN) is open leaves that window above the main
# window and with the keyboard focus. WHAT names it in the report.
click_main_behind() {
    local what=$1 title=$2 win=$3
    click "$MAIN" 4 457
    sleep 0.3
    stacked_above "$win" "$MAIN"
    check $? "$what: a click on the main window leaves it above the main window"
    wait_focus "$title"
    check $? "$what: a click on the main window leaves it the keyboard focus (seen: '$(focused_title)')"
}

# A modal window must not be hidden away, leaving the blocked main window and
# nothing to answer: it asks the window manager for no minimize button (the
# Motif hints; some window managers, openbox among them, draw one anyway), and
# when the window manager minimizes it all the same, it is back at once.
check_no_minimize() {
    local hints functions decorations i state modal=${3:-modal}
    hints=$(xprop -id "$2" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r _ functions decorations _ <<<"$hints"
    [ -n "$functions" ] && ((!(functions & 0x08) && !(decorations & 0x20)))
    check $? "$1 asks for no minimize button (Motif hints: $hints)"
    # A window that blocks nothing may stay minimized, as any other.
    [ "$modal" = modal ] || return 0
    xdotool windowminimize "$2"
    for ((i = 0; i < 40; i++)); do
        sleep 0.05
        state=$(xwininfo -id "$2" | sed -n 's/.*Map State: //p')
        [ "$state" = IsViewable ] && [ "$(focused_title)" = "$(xdotool getwindowname "$2")" ] && break
    done
    [ "$state" = IsViewable ]
    check $? "$1 comes back when the window manager minimizes it ($state, focus on '$(focused_title)')"
}

# Waits for the box that CONTEXT should bring, of KIND message (no icon) or
# error (the error icon), checks it is centred on the screen (and with a third
# word "minimize", that it cannot be minimized), and closes it with Return.
expect_box() {
    local context=$1 kind=$2 win fx fy fw fh cx cy cw ch sw sh dx dy red shot
    if ! win=$(find_window "$BOX" 5); then
        fail "$context: a box titled '$BOX' comes: none came (focus on '$(focused_title)')"
        return 1
    fi
    # A box takes its place for good once the window manager has framed and
    # activated it; the first box of a run, with no frame to go by before its
    # own, moves once more when the window manager has told it.
    wait_focus "$BOX" || true
    wait_settled "$win" 4
    read -r fx fy fw fh < <(frame_geometry "$win")
    read -r cx cy cw ch < <(client_geometry "$win")
    read -r sw sh < <(screen_size)
    shot=$(settled_crop box "$win" 0 0 "$cw" "$ch")
    red=$(red_pixels "$shot")
    if [ "$kind" = error ]; then
        [ "$red" -ge 50 ]
        check $? "$context: an error box with the error icon ($red red pixels)"
    else
        [ "$red" -lt 20 ]
        check $? "$context: a message box without an icon ($red red pixels)"
    fi
    dx=$((2 * fx + fw - sw)) dy=$((2 * fy + fh - sh)) # twice the offset from the centre
    [ -n "${CLICK_MAIN:-}" ] && click_main_behind "$context: the box" "$BOX" "$win"
    # The first box of a run comes before any window of the program has a
    # frame to go by; it moves to the centre once the window manager tells it
    # its own, which may come too late for this look: half a frame is allowed.
    local slack=${BOX_CENTRE_SLACK:-6}
    [ -n "${FIRST_BOX:-}" ] && slack=$((slack + fh - ch))
    [ "${dx#-}" -le "${BOX_CENTRE_SLACK:-6}" ] && [ "${dy#-}" -le "$slack" ]
    check $? "$context: the box is centred on the screen: frame at ($fx,$fy) ${fw}x${fh}, its centre off by ($((dx / 2)),$((dy / 2)))"
    [ "${3:-}" = minimize ] && check_no_minimize "$context: the box" "$win"
    wait_focus "$BOX" || true
    keys Return
    window_gone "$BOX" 3 || { fail "$context: Return closes the box: it stays"; return 1; }
}

# After a box, the focus belongs to the window that brought it.
check_focus_back() {
    wait_focus "$2"
    check $? "$1: the focus goes back to '$2' (seen: '$(focused_title)')"
}

# No box may come now.
expect_no_box() {
    if window_appears "$BOX" "${2:-1}"; then
        fail "$1: no box comes: one came"
        wait_focus "$BOX"
        keys Return
        window_gone "$BOX" 3
        return 1
    fi
    ok "$1: no box comes"
}

# Closes an input window with its button when Return on the button did not.
close_by_button() {
    local win
    win=$(find_window "$1" 0) || return 0
    click "$win" "$2" "$3"
    window_gone "$1" 3
}

# Return and Escape in a field do nothing: the window stays, the text too.
check_enter_escape() {
    local title=$1 text=$2 key seen
    for key in Return Escape; do
        keys "$key"
        if window_gone "$title" 0.5; then
            fail "$title: Return and Escape in the field leave the window open: $key closed it"
            return 1
        fi
    done
    seen=$(field_text)
    [ "$seen" = "$text" ]
    check $? "$title: Return and Escape in the field leave the window open and the field holding «$text» (seen «$seen»)"
}

# ---------------------------------------------------------------- paging

# One press of a page button (next or prev), then the title must name page N.
turn() {
    local button=("${NEXT_PAGE[@]}")
    [ "$1" = prev ] && button=("${PREV_PAGE[@]}")
    click "$MAIN" "${button[@]}"
    wait_page "$2"
}

# From the page on screen (which should be FROM) to page TO, one press at a
# time, the title checked at each.
walk() {
    local from to=$2 button=«Следующая\ страница» direction=next delta=1 page seen= note=
    from=$(page_number)
    [ "$from" = "$1" ] || note=" (started on page $from, not $1)"
    if [ "$to" -lt "$from" ]; then button=«Предыдущая\ страница» direction=prev delta=-1; fi
    for ((page = from + delta; page != to + delta; page += delta)); do
        if ! turn "$direction" "$page"; then
            fail "pages $1 to $to by $button$note: the title names each page: after page${seen:- $from} it reads '$(xdotool getwindowname "$MAIN")'$(window_appears "$BOX" 0 && echo ', and a box is open')"
            return 1
        fi
        seen="$seen $page"
    done
    ok "pages $1 to $to by $button$note: the title names each page (seen$seen)"
}

# ---------------------------------------------------------------- plots

# "top bottom" rows of the red curve in a plot crop.
curve_rows() {
    local x y w h
    read -r x y w h < <(bbox_of "$1" '#FF0000')
    [ -n "${h:-}" ] && echo "$y $((y + h - 1))"
}

# Rows of the highest and lowest point of each test signal on a 273 x 193 plot.
declare -A SIGNAL_ROWS=([1]="55 134" [5]="61 152" [6]="35 133")

shows_signal() { [ "$(curve_rows "$2")" = "${SIGNAL_ROWS[$1]}" ]; }

# The plot (WIN X Y W H) shows test signal VARIANT; its crop is left in CROP.
check_signal_plot() {
    local what=$1 variant=$2 rows seen="no red curve"
    CROP=$(await_crop "shows_signal $variant" "signal-$variant" "${@:3}")
    rows=$(curve_rows "$CROP")
    [ -n "$rows" ] && seen="rows ${rows/ / to }"
    [ "$rows" = "${SIGNAL_ROWS[$variant]}" ]
    check $? "$what shows test signal $variant: its red curve spans rows ${SIGNAL_ROWS[$variant]/ / to } (seen: $seen)"
}

# A plot is drawn crisp: few exact colours, among them the one its curve has.
check_crisp_plot() {
    local what=$1 image=$2 colour=$3 colours n
    colours=$(colour_count "$image")
    n=$(pixels_of "$image" "$colour")
    [ "$colours" -le 12 ] && [ "$n" -ge 100 ]
    check $? "$what is drawn crisp with its curve in $colour: $colours colours, $n pixels of $colour"
}

# Page 18: fifteen answers typed into «Ваш ответ», each sent by the button
# under it («Следующий вопрос», after question 14 «  Закрыть»).
answer_test() {
    local answer
    for answer in "$@"; do
        click "$MAIN" "${ANSWER_FIELD[@]}"
        type_text "$answer"
        click "$MAIN" "${NEXT_QUESTION[@]}"
    done
}

# Questions 1 to 7 and 9 right, the rest wrong: 6 points, which fails.
failed_test() {
    answer_test 1 2 3 1 5 3 1 1 2 1 1 2 1 1 2
    expect_box "the test scored 6" message
    wait_page 1
    check $? "after the failed test page 1 is shown again (title: '$(xdotool getwindowname "$MAIN")')"
}

# Every answer right: 12 points; after the box the program ends.
passed_test() {
    answer_test 1 2 3 1 5 3 1 2 2 2 3 1 2 2 1
    expect_box "the test scored 12" message
    check_program_ends "after the passed test"
}

# The program ends within five seconds, with status 0.
check_program_ends() {
    local i status
    for ((i = 0; i < 100; i++)); do
        program_running || break
        sleep 0.05
    done
    if program_running; then
        fail "$1 the program ends: it is still running"
    else
        wait "$APP_PID"
        status=$?
        APP_PID=
        [ "$status" = 0 ]
        check $? "$1 the program ends (exit status $status)"
    fi
}

program_silent() {
    if [ -s "$WORK/program.log" ]; then
        fail "the program prints nothing: it printed"
        sed 's/^/    | /' "$WORK/program.log" | head -20
    else
        ok "the program prints nothing on stdout or stderr"
    fi
}

# After a step that could not go on: close whatever it left open, so the
# steps after it still run.
recover() {
    local i title
    for ((i = 0; i < 5; i++)); do
        title=$(focused_title)
        case $title in
        "$LESSON"*) return 0 ;;
        "$BOX") keys Return ;;
        *) keys alt+F4 ;;
        esac
        sleep 0.3
    done
}
