# Summarises a CTest run: one line per test program with its counts and time, every
# skipped test with its reason, then the output of every failed test in full.
#
#   awk [-v rerun=FILE] [-v counts=FILE] -f tools/testsummary.awk TESTS.json RESULTS.xml
#
# With rerun, the tests that skipped themselves are written to FILE, one a line: the
# test program's path, a tab, and its --gtest_filter (so that a test which needs an
# unprivileged user can run again as one). With counts, FILE gets the passed, failed
# and skipped totals on one line.
# TESTS.json is `ctest --show-only=json-v1` (which program runs each test), and
# RESULTS.xml is `ctest --output-junit` (what each test did and printed). A test
# that a script runs (not a test program's case) is a program of its own.

function basename(path) { sub(/.*\//, "", path); return path }

# A test's name less the value that Google Test appends ("  # GetParam() = ..."), with
# each run of characters outside ASCII as one "?": the list spells them as \u escapes,
# the results as UTF-8 bytes.
function key(name) {
    sub(/  # .*/, "", name)
    gsub(/(\\u[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])+/, "?", name)
    gsub(/[\200-\377]+/, "?", name)
    return name
}

function unescape(text) {
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "'", text); gsub(/&#10;/, "\n", text); gsub(/&#13;/, "", text); gsub(/&amp;/, "\\&", text)
    return text
}

function attribute(line, name,    found) {
    if (!match(line, " " name "=\"[^\"]*\"")) return ""
    found = substr(line, RSTART + length(name) + 3, RLENGTH - length(name) - 4)
    return unescape(found)
}

function json_string(line) {
    sub(/^[^"]*"([^"\\]|\\.)*"[^"]*"/, "", line)   # drops the key
    sub(/",?[ \t]*$/, "", line)
    gsub(/\\"/, "\"", line); gsub(/\\\\/, "\\", line)
    return line
}

# The test list: "command" is followed by the program's path and its arguments; the
# test's "name" is at the test's own depth (6 spaces), below it are properties.
FILENAME == ARGV[1] {
    if ($0 ~ /^      "command" :/) { want_command = 1; next }
    if (want_command && $0 ~ /^ *"/) {
        path = json_string(":\"\"" $0)
        program = basename(path)
        filter = ""
        want_command = 0
        want_filter = 1
        next
    }
    if (want_filter && $0 ~ /^ *"--gtest_filter=/) {
        filter = json_string(":\"\"" $0)
        sub(/^--gtest_filter=/, "", filter)
    }
    if ($0 ~ /^ *\]/) want_filter = 0
    if ($0 ~ /^      "name" :/) {
        name = json_string($0)
        if (program ~ /^(bash|sh|cmake)$/) program = name
        program_of[key(name)] = program
        path_of[key(name)] = path
        filter_of[key(name)] = filter
        if (!(program in seen)) { seen[program] = 1; programs[++program_count] = program }
    }
    next
}

# The results.
/<testcase / {
    test = attribute($0, "name"); status = attribute($0, "status")
    time = attribute($0, "time") + 0
    message = ""; output = ""; in_output = 0
    next
}
/<skipped message=/ { message = attribute($0, "message"); next }
/<failure message=/ { message = attribute($0, "message"); next }
/<system-out>/ {
    line = $0; sub(/.*<system-out>/, "", line)
    in_output = 1
    if (line ~ /<\/system-out>/) { sub(/<\/system-out>.*/, "", line); in_output = 0 }
    output = unescape(line)
    next
}
in_output {
    line = $0
    if (line ~ /<\/system-out>/) { sub(/<\/system-out>.*/, "", line); in_output = 0 }
    output = output "\n" unescape(line)
    next
}
/<\/testcase>/ { record(); next }

function skip_reason(text,    lines, n, i, reason) {
    # Google Test prints "<file>:<line>: Skipped", the reason, then "[  SKIPPED ]".
    n = split(text, lines, "\n")
    for (i = 1; i <= n; i++) {
        if (lines[i] ~ /: Skipped$/) {
            reason = ""
            for (i++; i <= n && lines[i] !~ /^\[  SKIPPED \]/; i++)
                reason = reason (reason == "" ? "" : " ") lines[i]
            return reason == "" ? "no reason given" : reason
        }
    }
    return ""
}

function record(    program, reason) {
    program = (key(test) in program_of) ? program_of[key(test)] : "(other)"
    if (!(program in seen)) { seen[program] = 1; programs[++program_count] = program }
    seconds[program] += time
    if (status == "run") {
        passed[program]++
    } else if (status == "disabled") {
        skipped[program]++
        skips[program] = skips[program] "      skipped " key(test) ": disabled in its source (DISABLED_)\n"
    } else if (status == "notrun" && message ~ /^SKIP_/) {
        reason = skip_reason(output)
        if (reason == "") reason = "the test reported a skip (" message ")"
        skipped[program]++
        skips[program] = skips[program] "      skipped " key(test) ": " reason "\n"
        if (rerun != "" && filter_of[key(test)] != "")
            print path_of[key(test)] "\t" filter_of[key(test)] > rerun
    } else {
        failed[program]++
        failures = failures "\n---- FAILED: " test " (" program ")" (message == "" ? "" : ": " message) " ----\n" output "\n"
    }
}

END {
    for (i = 1; i <= program_count; i++) {
        p = programs[i]
        line = sprintf("%d passed", passed[p])
        if (skipped[p]) line = line sprintf(", %d skipped", skipped[p])
        if (failed[p]) line = line sprintf(", %d FAILED", failed[p])
        printf "  %-24s %-34s %7.1f s\n", p, line, seconds[p]
        printf "%s", skips[p]
        total_passed += passed[p]; total_skipped += skipped[p]; total_failed += failed[p]
    }
    printf "  %d tests: %d passed, %d skipped, %d failed\n", total_passed + total_skipped + total_failed,
        total_passed, total_skipped, total_failed
    printf "%s", failures
    if (counts != "")
        print total_passed, total_failed, total_skipped > counts
}
