#!/bin/sh
# The folders' layering, as their libraries link: each folder includes only headers of the
# folders before it in the order given (and its own); the logic includes no Qt header.
#   sh tests/layering.sh SOURCE_DIR FOLDER...
set -eu
source_dir=${1:?source folder}
shift
allowed=""
failures=0
for folder in "$@"; do
    allowed="$allowed $folder"
    for file in $(find "$source_dir/$folder" -name '*.cpp' -o -name '*.h'); do
        for included in $(sed -n 's/^#include "\([a-z_]*\)\/.*/\1/p' "$file" | sort -u); do
            case " $allowed " in
            *" $included "*) ;;
            *)
                echo "${file#"$source_dir"/} includes from $included/, which comes after $folder/"
                failures=$((failures + 1))
                ;;
            esac
        done
    done
done
for file in $(find "$source_dir/logic" -name '*.cpp' -o -name '*.h'); do
    if grep -q '^#include <Q' "$file"; then
        echo "${file#"$source_dir"/} includes a Qt header"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "every folder includes only the ones before it"
