# Shared by the scripts that run the release game in a real window under Xvfb (idle_cpu.sh,
# frame_gaps.sh); sourced, not run. The caller sets NAME (for its messages) and BINS (the games).
# Gives: WORK (a folder removed at the end, with the processes started here), start_xvfb, start_game,
# stop, click and frames_logged.

"$(dirname "${BASH_SOURCE[0]}")/../scripts/bootstrap" measure
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "$NAME: $tool is missing (Debian: xvfb, xdotool, python3)" >&2; exit 2; }
done
for bin in "${BINS[@]}"; do
    [ -x "$bin" ] || { echo "$NAME: no game at $bin (make bench builds build/release/flumora)" >&2; exit 2; }
done

WORK=$(mktemp -d)
XVFB_PID=""
GAME_PID=""
cleanup() {
    if [ -n "$GAME_PID" ]; then kill "$GAME_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

stop() { # ends a process of ours and waits until it is gone
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
}

start_xvfb() { # a virtual screen of that size (WxH); sets XVFB_PID and DISPLAY
    exec 3>"$WORK/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$WORK/display")"
}

start_game() { # the game on the store in $WORK/home, logging its frames; sets GAME_PID and WINDOW
    HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config" \
        SDL_AUDIODRIVER=dummy QT_LOGGING_RULES="runtime.frames.debug=true" \
        "$1" >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    disown "$GAME_PID" # it may need a SIGKILL at the end: no job report for that
    WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name Flumora | head -1)
}

frames_logged() { grep -c "runtime.frames:" "$WORK/game.log" || true; }
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }
