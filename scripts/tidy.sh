#!/usr/bin/env bash
# Runs clang-tidy (the repo's .clang-tidy) over the project's C++ sources of a configured build and
# fails on any finding. A file whose preprocessed text, flags and configuration were already found
# clean is not analysed again: the verdicts are kept outside the clone, like the compiler cache.
#   scripts/tidy.sh [build-dir]        default build/release
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
db="$build/compile_commands.json"
[[ -f "$db" ]] || { echo "tidy: $db is missing; configure the build first" >&2; exit 2; }
cache="${ROLLOVER_TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rollover/tidy}"
mkdir -p "$cache"
jobs="$(nproc)"
stamp="$( (clang-tidy --version; cat .clang-tidy) | sha256sum | cut -c1-16)"

# One line per translation unit of ours: the file, then its compile command.
mapfile -t units < <(python3 - "$db" <<'PY'
import json, os, sys
root = os.getcwd()
for e in json.load(open(sys.argv[1])):
    f = os.path.relpath(e["file"], root)
    if f.startswith(("src/", "bench/", "tools/")):
        print(f)
PY
)

check() {
    local file="$1" key
    # The preprocessed text covers every header the file sees; flags come from the database.
    key="$(python3 - "$db" "$file" <<'PY'
import json, os, shlex, subprocess, sys, hashlib
db, target = sys.argv[1], os.path.abspath(sys.argv[2])
for e in json.load(open(db)):
    if e["file"] == target:
        args = shlex.split(e["command"]) if "command" in e else e["arguments"]
        out = [a for a in args]
        if "-o" in out:
            i = out.index("-o"); del out[i:i + 2]
        pre = subprocess.run(out + ["-E", "-P", "-o", "-"], cwd=e["directory"], capture_output=True)
        h = hashlib.sha256(" ".join(args).encode() + pre.stdout).hexdigest()[:32]
        print(h)
        break
PY
)"
    key="$stamp-$key"
    [[ -f "$cache/$key" ]] && return 0
    if clang-tidy --quiet -p "$build" --extra-arg=-Wno-unknown-warning-option "$file" >"$cache/.$key.log" 2>&1; then
        touch "$cache/$key"
        rm -f "$cache/.$key.log"
    else
        grep -E "(warning|error):" "$cache/.$key.log" | grep -v "^Suppressed\|warnings generated" || cat "$cache/.$key.log"
        rm -f "$cache/.$key.log"
        return 1
    fi
}
export -f check
export build db cache stamp

if printf '%s\n' "${units[@]}" | xargs -P "$jobs" -I{} bash -c 'check "$@"' _ {}; then
    echo "tidy: ${#units[@]} files clean"
else
    echo "tidy: findings above" >&2
    exit 1
fi
