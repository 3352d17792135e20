#!/usr/bin/env bash
# Checks that every include runs down the floors of the code:
#   core < report < gui < app, core < sim, core + report + sim < cli,
# and inside core, folder by folder, in the order of `core_floors` below.
# The compiler holds the libraries to this too (each exports only its own
# include root); this says which line breaks it, with the floor it breaks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

failed=0
complain() {
    echo "check-floors: $*" >&2
    failed=1
}

# Project headers a folder's files include, as "file: included/path.h".
includes_of() {
    grep -HEo '^#include "[a-z]+/[^"]+"' -r "$1" --include='*.cpp' --include='*.h' |
        sed -E 's/:#include "(.*)"$/: \1/'
}

# The libraries: which top folders each may include.
declare -A allowed=(
    [core]="core"
    [report]="core report"
    [sim]="core sim"
    [gui]="core report gui"
    [cli]="core report sim cli"
    [app]="core report gui app"
)
for library in "${!allowed[@]}"; do
    while IFS= read -r line; do
        file=${line%%: *}
        top=${line#*: }
        top=${top%%/*}
        [[ " ${allowed[$library]} " == *" $top "* ]] ||
            complain "$file includes $top/, above $library"
    done < <(includes_of "src/$library")
done

# Inside core, lowest first: a folder includes only its own and lower ones.
core_floors=(files values text image exchange link records plans fleet report settings)
floor_of() {
    local i
    for i in "${!core_floors[@]}"; do
        [ "${core_floors[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}
for folder in src/core/*/; do
    name=$(basename "$folder")
    own=$(floor_of "$name")
    [ "$own" -ge 0 ] || { complain "src/core/$name is on no floor: add it to core_floors"; continue; }
    while IFS= read -r line; do
        file=${line%%: *}
        path=${line#*: }
        [ "${path%%/*}" = core ] || continue
        sub=${path#core/}
        sub=${sub%%/*}
        [ "$(floor_of "$sub")" -le "$own" ] ||
            complain "$file includes core/$sub/, above core/$name"
    done < <(includes_of "$folder")
done

# Each library exports only its own include root, never the whole of src/.
if grep -rn 'target_include_directories' src --include=CMakeLists.txt | grep -q 'src)'; then
    complain "a library exports src/ whole: use veltrax_include_root"
fi

# The simulated radio declares the core it includes.
if includes_of src/sim | grep -q ': core/' &&
    ! grep -q 'veltrax_core' src/sim/CMakeLists.txt; then
    complain "src/sim includes core/ but does not link veltrax_core"
fi

[ "$failed" -eq 0 ] && echo "check-floors: every include runs down"
exit "$failed"
