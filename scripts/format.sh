#!/usr/bin/env bash
# Formats the project's C++ files with the repo's .clang-format, or with --check lists the files that
# drift from it and fails.
#   scripts/format.sh            rewrite the files in place
#   scripts/format.sh --check    change nothing; exit 1 when a file would change
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp' 'fuzz/*.h' | while read -r f; do [[ -f "$f" ]] && echo "$f"; done)
if [[ "${1:-}" == --check ]]; then
    drift=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run 2>&1 |
      sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
    if [[ -n "$drift" ]]; then
        echo "format: these files drift from .clang-format (run scripts/format.sh):" >&2
        echo "$drift" >&2
        exit 1
    fi
    echo "format: ${#files[@]} files as .clang-format has them"
else
    printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
fi
