#!/usr/bin/env python3
"""Every function the public headers declare has a reference page whose
SYNOPSIS shows the declaration as the header writes it.

    man_pages.py MANTREE PROGRAM_PAGES HEADER...

MANTREE is the build's manual tree (man3/NAME.3 for each name a page lists:
the page, or a link to it). A page is rendered with mandoc; its SYNOPSIS and
the header's declaration are compared with white space folded away around
punctuation. Also: every name a section 3 page lists is a declared function,
and every cross-reference (.Xr) names a page of the tree or one of the
programs' pages in PROGRAM_PAGES.
"""
import pathlib
import re
import subprocess
import sys

NAME = re.compile(r"\b(Tvx_\w+|tvx_headless_\w+)\s*\(")


def declarations(header):
    """name -> declaration text (without TVX_NOEXCEPT) of each function."""
    text = pathlib.Path(header).read_text().replace("\\\n", " ")  # macros' continued lines
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("#"))
    found = {}
    for chunk in text.split(";"):
        chunk = re.split(r"[{}]", chunk)[-1].strip()
        if not chunk.endswith("TVX_NOEXCEPT"):
            continue
        match = NAME.search(chunk)
        if match:
            found[match.group(1)] = chunk[: -len("TVX_NOEXCEPT")].strip()
    return found


def folded(text):
    text = re.sub(r"\s+", " ", text)
    return re.sub(r" ?([*(),\[\];]) ?", r"\1", text).strip()


def synopsis(tree, page):
    """The SYNOPSIS section of a page as mandoc renders it, folded."""
    out = subprocess.run(["mandoc", "-T", "ascii", "-O", "width=1000", str(page)],
                         capture_output=True, text=True, check=True).stdout
    out = re.sub(r".\x08", "", out)
    section = re.search(r"^SYNOPSIS\n(.*?)^\S", out, re.S | re.M)
    return folded(section.group(1)) if section else ""


def listed_names(page_text):
    section = re.search(r"^\.Sh NAME\n(.*?)^\.Nd", page_text, re.S | re.M)
    return re.findall(r"^\.Nm (\w+)", section.group(1), re.M) if section else []


def main():
    tree = pathlib.Path(sys.argv[1])
    programs = pathlib.Path(sys.argv[2])
    declared = {}
    for header in sys.argv[3:]:
        declared.update(declarations(header))
    faults = []
    if "Tvx_init" not in declared or "tvx_headless_enable" not in declared:
        faults.append("the headers' declarations were not found: are these the public headers?")
    for name, declaration in sorted(declared.items()):
        page = tree / "man3" / f"{name}.3"
        if not page.exists():
            faults.append(f"{name} has no page: write man/{name}.3, or name it in the NAME section "
                          f"of its family's page")
            continue
        if folded(declaration) + ";" not in synopsis(tree, page):
            faults.append(f"{name}: the SYNOPSIS of its page does not show the header's declaration\n"
                          f"    {folded(declaration)};")
    for page in sorted(tree.glob("man[37]/*.[37]")):
        if page.is_symlink():
            continue
        text = page.read_text()
        for name in listed_names(text):
            if page.suffix == ".3" and name not in declared:
                faults.append(f"{page.name} lists {name}, which no public header declares")
        for name, section in re.findall(r"\.Xr (\S+) (\d)", text):
            target = f"{name}.{section}"
            if not (tree / f"man{section}" / target).exists() and not (programs / target).exists():
                faults.append(f"{page.name} refers to {name}({section}), which is no page of the project")
    for fault in faults:
        print(fault)
    print(f"{len(declared)} functions, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
