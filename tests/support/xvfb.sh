# Sourced by shell checks that need an X server of their own: start_xvfb starts one on a free
# display, exports DISPLAY and sets xvfb to its process id; the caller ends it. $1 is a folder
# the check owns, for the display number.
start_xvfb() {
    # Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$1/display" 2>/dev/null &
    xvfb=$!
    tries=0
    until [ -s "$1/display" ]; do
        tries=$((tries + 1))
        [ $tries -le 200 ] || { echo "FAIL: Xvfb did not start"; exit 1; }
        sleep 0.1
    done
    DISPLAY=:$(cat "$1/display")
    export DISPLAY
}
