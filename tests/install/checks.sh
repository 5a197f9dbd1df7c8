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
