#!/usr/bin/env bash
# Failed allocations: the programs' messages when the library cannot allocate.
# Each check fails one allocation after another (tests/support/fail_alloc.cpp)
# until a run reaches the program's line, and checks that run's status, output
# and standard error's end; the library's diagnostics before are the release's.
source "$(dirname "$0")/lib.sh"

# The preloaded allocator cannot sit under valgrind's or AddressSanitizer's own.
if [[ -n ${TEST_WRAPPER:-} ]] || ldd "$BIN/memparse" | grep -q libasan; then
    skip "failed allocations" "the failing allocator cannot be preloaded under valgrind or the sanitizers"
    finish
fi
fail_library=$HELPERS/libfail_alloc.so
[[ -f $fail_library ]] || {
    echo "missing test helper $fail_library" >&2
    exit 2
}

books=$DATA/query/books.xml
valid=$DATA/parse/valid.xml

# expect_reached STATUS ERR-END OUT PROGRAM ARG...: a single failed allocation
# makes PROGRAM end with STATUS, standard output OUT and standard error ending
# with ERR-END. The run checked is the first whose failure shows the first line
# of ERR-END (or of OUT), or with walk_from=end the last, for output written at
# the end. The runs are kept (walk_*): each command line is walked once.
declare -A walks=() walk_total=() walk_status=() walk_out=() walk_err=()
expect_reached() {
    local status_wanted=$1 err_end=$2 out_wanted=$3 key stream text total number step walk run
    shift 3
    key=${err_end%%$'\n'*} stream=err
    [[ -n $key ]] || key=${out_wanted%%$'\n'*} stream=out
    command_line="$1$(printf ' %q' "${@:2}")"
    walks[$command_line]=${walks[$command_line]:-${#walks[@]}}
    # 2.9.14 seeds its hash tables at random, so the allocation that reaches
    # the line can move between runs: up to three walks are made.
    for attempt in 1 2 3; do
        walk=${walks[$command_line]}.$attempt
        if [[ -z ${walk_total[$walk]:-} ]]; then
            FAIL_ALLOC_COUNT=$WORK/.count LD_PRELOAD=$fail_library run "$@"
            walk_total[$walk]=$(cat "$WORK/.count" 2>/dev/null || echo 0)
        fi
        total=${walk_total[$walk]} number=1 step=1
        [[ ${walk_from:-} != end ]] || number=$total step=-1
        for (( ; number >= 1 && number <= total; number += step)); do
            run=$walk.$number
            if [[ -n ${walk_status[$run]:-} ]]; then
                printf '%s' "${walk_out[$run]}" >"$out" && printf '%s' "${walk_err[$run]}" >"$err"
                status=${walk_status[$run]}
            else
                FAIL_ALLOC_AT=$number LD_PRELOAD=$fail_library run "$@" 2>/dev/null
                slurp "walk_out[$run]" "$out"
                slurp "walk_err[$run]" "$err"
                walk_status[$run]=$status
            fi
            text=${walk_err[$run]}
            [[ $stream == err ]] || text=${walk_out[$run]}
            [[ $'\n'$text$'\n' == *$'\n'"$key"$'\n'* ]] && break 2
        done
    done
    if ((number < 1 || number > total)); then
        fail "no single failed allocation of the $total reaches the line" "$key" ""
        return
    fi
    expect_status "$status_wanted"
    expect_out "$out_wanted"
    expect_err_after_any_library "$err_end"
}

# reached ROW...: expect_reached for each "STATUS PROGRAM ARG... | END": no
# standard output, and standard error ending with END (\n between its lines),
# followed by the usage text when an XPath tool fails.
reached() {
    local row words end usage
    for row; do
        read -r -a words <<<"${row%%|*}"
        printf -v end '%b\n' "${row#*| }"
        usage=${words[1]}_usage
        [[ ${words[1]} != node* || ${words[0]} != 255 ]] || end+=${!usage}
        expect_reached "${words[0]}" "$end" "" "${words[@]:1}"
    done
}

begin "XPath tools: each failure, then the usage text, nothing written"
reached "255 nodequery $books //book a=urn:a | Error: unable to strdup namespaces list\nError: failed to register namespaces list \"a=urn:a\"" \
    "255 nodequery $books //book a=urn:a | Error: unable to register NS with prefix=\"a\" and href=\"urn:a\"\nError: failed to register namespaces list \"a=urn:a\"" \
    "255 nodequery $books //book | Error: unable to create new XPath context" \
    "255 nodequery $books //book | Error: unable to evaluate xpath expression \"//book\"" \
    "255 nodeupdate $books //year unknown | Error: unable to create new XPath context" \
    "255 nodeupdate $books //year unknown | Error: unable to evaluate xpath expression \"//year\""
# Older releases cannot tell that an update failed.
library_before 21300 || reached "255 nodeupdate $books //year unknown | Error: unable to update the selected nodes"

begin "a document the library cannot serialise is output not written"
walk_from=end reached "1 nodeupdate $books //year unknown | Failed to write output" \
    "1 readextract $books book | Failed to write output" "1 sqlinclude | Failed to write output"

begin "parsing tools: a parser or reader not made is reported, exit status 0"
reached "0 pushparse $valid | Failed to create parser context !" "0 parsevalid $valid | Failed to allocate parser context" \
    "0 parsefile $valid | Failed to parse $valid" "0 memparse | Failed to parse document" \
    "0 readdump $valid | Unable to open $valid" "0 readvalid $valid | Unable to open $valid" \
    "0 readextract $valid item | Unable to open $valid"
expect_reached 0 "" "error: could not parse file $valid"$'\n' listelements "$valid"

begin "readmany: a reader not made ends the run; a document not kept does not"
reached "1 readmany $valid | $valid: failed to create reader" "0 readmany $valid | failed to obtain document" \
    "0 readmany $valid | Failed to obtain URL\n(null): Failed to parse"

begin "building programs: a document not built or not dumped, exit status 1"
reached "1 memdump | Failed to dump document" "1 docbuild | Failed to save -" \
    "1 sqlinclude | failed to parse the including file" "1 sqlinclude | XInclude processing failed"

begin "programs without input: every single failed allocation ends as their pages say"
# Not on 2.9.14 (library fault 3, docs/reliability.md), nor in a coverage build, whose command sweeps all.
if ! library_before 21500 && ! grep -q __gcov_ "$BIN/memparse"; then
    python3 "$(dirname "$0")/../fuzz/oom-sweep" "$WORK" memparse docbuild memdump sqlinclude >"$WORK/sweep" ||
        fail "runs outside the contract" "" "$(cat "$WORK/sweep")"
fi

finish
