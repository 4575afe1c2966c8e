# Sourced by the scripts: compilers, the fuzz runs and the browser test write
# temporary files. When the system's temporary folder cannot be written (full,
# read-only, or a TMPDIR that names nothing), they get one in the build tree.
# Expects $here, the checkout.
ko_probe="$(mktemp -d 2>/dev/null || true)"
if [[ -n "$ko_probe" ]]; then
  rmdir "$ko_probe"
else
  export TMPDIR="$here/build/tmp"
  mkdir -p "$TMPDIR"
  echo "== the temporary folder cannot be written: using $TMPDIR" >&2
fi
unset ko_probe
