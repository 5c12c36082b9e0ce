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

begin "XPath tools: each failure, then the usage text, nothing written"
expect_reached 255 "Error: unable to strdup namespaces list
Error: failed to register namespaces list \"a=urn:a\"
$nodequery_usage" "" nodequery "$books" //book a=urn:a
expect_reached 255 "Error: unable to register NS with prefix=\"a\" and href=\"urn:a\"
Error: failed to register namespaces list \"a=urn:a\"
$nodequery_usage" "" nodequery "$books" //book a=urn:a
expect_reached 255 "Error: unable to create new XPath context
$nodequery_usage" "" nodequery "$books" //book
expect_reached 255 "Error: unable to evaluate xpath expression \"//book\"
$nodequery_usage" "" nodequery "$books" //book
expect_reached 255 "Error: unable to create new XPath context
$nodeupdate_usage" "" nodeupdate "$books" //year unknown
expect_reached 255 "Error: unable to evaluate xpath expression \"//year\"
$nodeupdate_usage" "" nodeupdate "$books" //year unknown
# Older releases cannot tell that an update failed.
library_before 21300 || expect_reached 255 "Error: unable to update the selected nodes
$nodeupdate_usage" "" nodeupdate "$books" //year unknown

begin "a document the library cannot serialise is output not written"
for arguments in "nodeupdate $books //year unknown" "readextract $books book" sqlinclude; do
    read -r -a words <<<"$arguments"
    walk_from=end expect_reached 1 "Failed to write output
" "" "${words[@]}"
done

begin "parsing tools: a parser or reader not made is reported, exit status 0"
expect_reached 0 "Failed to create parser context !
" "" pushparse "$valid"
expect_reached 0 "Failed to allocate parser context
" "" parsevalid "$valid"
expect_reached 0 "Failed to parse $valid
" "" parsefile "$valid"
expect_reached 0 "Failed to parse document
" "" memparse
expect_reached 0 "" "error: could not parse file $valid
" listelements "$valid"
for arguments in readdump readvalid "readextract item"; do
    read -r program further <<<"$arguments"
    expect_reached 0 "Unable to open $valid
" "" "$program" "$valid" ${further:+"$further"}
done

begin "readmany: a reader not made ends the run; a document not kept does not"
expect_reached 1 "$valid: failed to create reader
" "" readmany "$valid"
expect_reached 0 "failed to obtain document
" "" readmany "$valid"
expect_reached 0 "Failed to obtain URL
(null): Failed to parse
" "" readmany "$valid"

begin "building programs: a document not built or not dumped, exit status 1"
expect_reached 1 "Failed to dump document
" "" memdump
expect_reached 1 "Failed to save -
" "" docbuild
expect_reached 1 "failed to parse the including file
" "" sqlinclude
expect_reached 1 "XInclude processing failed
" "" sqlinclude

begin "programs without input: every single failed allocation ends as their pages say"
# Not on 2.9.14 (library fault 3, docs/reliability.md), nor in a coverage build, whose command sweeps all.
if ! library_before 21500 && ! grep -q __gcov_ "$BIN/memparse"; then
    python3 "$(dirname "$0")/../fuzz/oom-sweep" "$WORK" memparse docbuild memdump sqlinclude >"$WORK/sweep" ||
        fail "runs outside the contract" "" "$(cat "$WORK/sweep")"
fi

finish
