# Shared by the command-line tests: source it after setting $tmp (a scratch folder the
# commands run in). Counts into $passed and $failures.
failures=0 passed=0

# expect STATUS PATTERN CMD...: the command exits with STATUS and its output (both streams) matches PATTERN.
expect() {
  local status=$1 pattern=$2; shift 2
  local out rc
  out=$(cd "$tmp" && "$@" 2>&1); rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "FAILED: $* -> status $rc (wanted $status), output:"; echo "$out" | head -5
    echo "  wanted output matching: $pattern"
    failures=$((failures + 1))
  else
    passed=$((passed + 1))
  fi
}
# check DESCRIPTION CMD...: the command succeeds.
check() {
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
