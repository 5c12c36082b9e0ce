# shellcheck shell=bash disable=SC2154
# Sourced by lib.sh: runs a program with the call log preloaded, to check which
# library calls it made, in which order and with which arguments.

call_log_library=$HELPERS/libcall_log.so
[[ -f $call_log_library ]] || {
    echo "missing test helper $call_log_library" >&2
    exit 2
}
calls="$WORK/.calls"

# run_logged PROGRAM ARG...: as run; the calls are logged to $calls and the
# bytes handed to the parser to $calls.data.
run_logged() { run_logged_to "$out" "$@"; }

# run_logged_to FILE PROGRAM ARG...: as run_to, with the calls logged (with
# CALL_LOG_TO=/dev/stderr into standard error, among the program's messages).
run_logged_to() {
    rm -f "$calls" "$calls.data"
    : >"$calls"
    CALL_LOG=${CALL_LOG_TO:-$calls} LD_PRELOAD=$call_log_library \
        ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 run_to "$@"
}

# for_this_release CALLS: the calls without the memory report, gone from 2.13 on.
for_this_release() {
    local calls=$'\n'$1
    library_before 21300 || calls=${calls//$'\n'xmlMemoryDump$'\n'/$'\n'}
    printf '%s' "${calls#$'\n'}"
}

# expect_calls TEXT: the program made exactly these library calls, one per line.
expect_calls() {
    local expected
    capture expected for_this_release "$1"
    expect_text "library calls" "$calls" "$expected"
}

# expect_first_calls TEXT: the program's first library calls were exactly these.
expect_first_calls() {
    local lines actual expected
    capture expected for_this_release "$1"
    lines=$(printf '%s' "$expected" | wc -l)
    capture actual head -n "$lines" "$calls"
    [[ $actual == "$expected" ]] || fail "first library calls" "$expected" "$actual"
}

# expect_parsed_bytes FILE: the bytes handed to the parser were exactly FILE's.
expect_parsed_bytes() {
    [[ -f $calls.data ]] || : >"$calls.data"
    expect_bytes "bytes handed to the parser" "$calls.data" "$1"
}

# check_argument_counts PROGRAM STATUS MESSAGE ARGUMENTS...: PROGRAM, given each
# ARGUMENTS (split at blanks), ends with STATUS and MESSAGE, before any library call.
check_argument_counts() {
    local arguments words
    begin "wrong argument counts: status $2, no library call"
    for arguments in "${@:4}"; do
        read -r -a words <<<"$arguments"
        run_logged "$1" "${words[@]}"
        expect_status "$2"
        expect_out ""
        expect_err "$3"
        expect_calls ""
    done
}

# check_file_argument_counts PROGRAM FILE: given no file, two or three, it returns 1 without a word.
check_file_argument_counts() { check_argument_counts "$1" 1 "" "" "$2 $2" "$2 $2 $2"; }
