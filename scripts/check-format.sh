#!/usr/bin/env bash
# Fails when a C++ file strays from .clang-format; lists the files that do.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=()
while IFS= read -r f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(git ls-files '*.cpp' '*.h')
if ((${#bad[@]})); then
  printf 'Not formatted (run clang-format -i): %s\n' "${bad[@]}"
  exit 1
fi
echo "Formatting: every file follows .clang-format."
