#!/usr/bin/env bash
# Checks the layering of the source tree by reading its #include lines:
#   platform/                      includes only platform/
#   m68k/ z80/ vdp/ sound/ (chips) include only their own folder and platform/
#   machine/                       includes the chips, platform/ and itself, never frontend/ or tools/
#   frontend/ and tools/           sit on top and may include anything
# Prints every include that breaks a rule and exits 1 when there is one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

allowed() {  # folder of the including file, folder of the included header
    local from=$1 to=$2
    [ "$from" = "$to" ] && return 0
    case "$from" in
        platform) return 1 ;;
        m68k|z80|vdp|sound) [ "$to" = platform ] ;;
        machine) case "$to" in m68k|z80|vdp|sound|platform) return 0 ;; *) return 1 ;; esac ;;
        *) return 0 ;;
    esac
}

bad=0
while IFS= read -r file; do
    from=${file%%/*}
    while IFS= read -r target; do
        to=${target%%/*}
        if ! allowed "$from" "$to"; then
            echo "$file includes \"$target\""
            bad=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files -- 'platform/*' 'm68k/*' 'z80/*' 'vdp/*' 'sound/*' 'machine/*' | grep -E '\.(h|cpp)$')
if [ "$bad" -ne 0 ]; then
    echo "the includes above cross the layers"
    exit 1
fi
echo "layers: every include keeps to its layer"
