# Sourced by the install and package checks: fail notes a failed check and goes on, so one run
# names every fault; finish ends with the verdict.
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "$1"
}

# Starts an X server of the check's own (1024x768) and exports DISPLAY; server is its process.
# Xvfb picks a free display and writes its number (into $work/display) once it accepts clients.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    server=$!
    tries=0
    until [ -s "$work/display" ]; do
        tries=$((tries + 1))
        [ $tries -le 200 ] || { echo "FAIL: Xvfb did not start"; exit 1; }
        sleep 0.1
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}
