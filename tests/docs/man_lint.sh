#!/bin/sh
# mandoc's lint on every reference page (the build's manual tree, links
# followed) and on the programs' pages: any warning or error fails. The
# cross-references are checked by man_pages.py, among the project's pages.
#   man_lint.sh MANTREE PROGRAM_PAGES_DIR
set -eu
tree=$1 programs=$2
report=$(mandoc -T lint -W warning "$tree"/man3/* "$tree"/man7/* "$programs"/*.1 2>&1) || true
if [ -n "$report" ]; then
    echo "$report"
    exit 1
fi
echo "mandoc -T lint -W warning: $(ls "$tree"/man3 "$tree"/man7 "$programs" | grep -c '\.[137]$') pages, nothing to report"
