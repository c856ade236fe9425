#!/usr/bin/env python3
"""Starts a new case as a copy of one the game has: its class, its source in
its series' CMakeLists.txt, its row in the card table and its section of the
content manifest, each a copy of the old case's with the old number in its
own names (the class, its pictures, its groups) made the new one. What the
new case is (its place, objects, culprit and story) is then written over the
copy and into tools/content/cases.py; then the content is made again and the
tests run (docs/architecture.md, "Where a new case goes").

    tools/new_case.py 13            case 13 copied as the next case
    tools/new_case.py 13 --as 18    ... as case 18, which must be the next

Only a case that is its skeleton's content alone is copied: a case with an
episode of its own (code of its own, as cases 6 and 7 have) would be a copy
of that code, which belongs on a skeleton instead."""

import argparse
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CATALOGUE, MANIFEST = None, None


def use_tree(root):
    global ROOT, CATALOGUE, MANIFEST
    ROOT = root
    CATALOGUE = root / "cases" / "catalogue.cpp"
    MANIFEST = root / "assets" / "manifest.txt"


class Refused(Exception):
    pass


def section_of(lines, case):
    """The first and past-the-last line of case `case`'s manifest section."""
    starts = [k for k, line in enumerate(lines) if re.match(r"(case \d+|section \S.*)\s*$", line)]
    begin = next((k for k in starts if lines[k].split() == ["case", str(case)]), None)
    if begin is None:
        raise Refused("the manifest has no section of case %d" % case)
    return begin, next((k for k in starts if k > begin), len(lines))


def first_renumbered(name, old, new):
    """`name` with its first number made `new` where that number is `old`
    ("level13Suspects_01.png" is "level18Suspects_01.png"); None where not."""
    first = re.search(r"\d+", name)
    if not first or int(first.group(0)) != old:
        return None
    return name[:first.start()] + "%0*d" % (len(first.group(0)), new) + name[first.end():]


def renamings(old, new):
    """The case's own pictures (those its manifest section lists), each with
    its name for the new case. Pictures it shares with other cases keep
    their names."""
    lines = MANIFEST.read_text().split("\n")
    begin, end = section_of(lines, old)
    out = {}
    for line in lines[begin:end]:
        m = re.match(r'picture "([^"]+)"', line)
        if m and first_renumbered(m.group(1), old, new):
            out[m.group(1)] = first_renumbered(m.group(1), old, new)
    return out


def renamed(text, names, old, new):
    """The text with each quoted name of `names` made its new name, and each
    quoted pattern of them ("level4_bgobj%d.png") too."""
    def one(m):
        name = m.group(1)
        if name in names:
            return '"%s"' % names[name]
        if "%" in name:
            try:
                own = any((name % k) in names for k in range(1, 10))
            except (TypeError, ValueError):
                own = False
            if own:
                return '"%s"' % first_renumbered(name, old, new)
        return m.group(0)

    return re.sub(r'"([^"\n]*)"', one, text)


def class_files(case):
    for series, stem in (("series_one", "level%d"), ("series_two", "level_%d")):
        folder = ROOT / "cases" / series
        if (folder / ((stem % case) + ".cpp")).exists():
            return folder, stem
    raise Refused("there is no case %d in cases/series_one/ or cases/series_two/" % case)


def copy_class(old, new, names):
    folder, stem = class_files(old)
    old_name, new_name = stem % old, stem % new
    source = (folder / (old_name + ".cpp")).read_text()
    own = set(re.findall(r"^[\w:<>* ]*\b%s::(\w+)\(" % old_name, source, re.M)) - {old_name, "scene", "create"}
    if own:
        raise Refused("case %d has code of its own (%s): copy its content onto a skeleton by hand instead"
                      % (old, ", ".join(sorted(own))))
    for suffix in (".h", ".cpp"):
        target = folder / (new_name + suffix)
        if target.exists():
            raise Refused("%s is there already" % target.relative_to(ROOT))
    card = new_card(old_name, names)
    for suffix in (".h", ".cpp"):
        text = (folder / (old_name + suffix)).read_text()
        text = re.sub(r"\b%s\b" % old_name, new_name, text)
        text = re.sub(r"\bcase%d\b" % old, "case%d" % new, text)
        text = re.sub(r"(\.(?:case|picture)_number = )%d\b" % old, r"\g<1>%d" % new, text)
        text = re.sub(r"^// Case %d\b.*?$(?:\n//.*$)*" % old, "// Case %d: a copy of case %d (say what it is)." % (new, old),
                      text, count=1, flags=re.M)
        (folder / (new_name + suffix)).write_text(renamed(text, names, old, new))
    cmake = folder / "CMakeLists.txt"
    text = cmake.read_text()
    at = text.index(")", text.index("target_sources("))
    cmake.write_text(text[:at] + "  %s.cpp\n" % new_name + text[at:])
    return folder.name, new_name, card


def new_card(old_name, names):
    """The new case's card: the old case's, renamed."""
    old_card = re.search(r'\{&%s::scene, "([^"]+)"\}' % old_name, CATALOGUE.read_text())
    if not old_card:
        raise Refused("cases/catalogue.cpp has no row of %s" % old_name)
    if old_card.group(1) not in names:
        raise Refused("%s's card %s is not in its manifest section" % (old_name, old_card.group(1)))
    return names[old_card.group(1)]


def add_card(series, name, card):
    """The new case's row at the end of the card table, and its header's
    include after the last case's."""
    text = CATALOGUE.read_text()
    includes = list(re.finditer(r'^#include "cases/series_\w+/level_?\d+\.h"\n', text, re.M))
    at = includes[-1].end()
    text = text[:at] + '#include "cases/%s/%s.h"\n' % (series, name) + text[at:]
    end = text.index("\n};", text.index("const CaseEntry table[] = {"))
    text = text[:end] + '\n    {&%s::scene, "%s"},' % (name, card) + text[end:]
    CATALOGUE.write_text(text)


def case_count():
    table = CATALOGUE.read_text().split("const CaseEntry table[] = {", 1)[1].split("\n};", 1)[0]
    return len(re.findall(r"\{&\w+::scene,", table))


def copy_manifest_section(old, new, names):
    lines = MANIFEST.read_text().split("\n")
    begin, end = section_of(lines, old)
    section = renamed("\n".join(lines[begin:end]).rstrip("\n"), names, old, new)
    section = re.sub(r"\bcase%d-" % old, "case%d-" % new, section)
    section = re.sub(r"\blevelselection-card%d\b" % old, "levelselection-card%d" % new, section)
    section = section.replace("case %d" % old, "case %d" % new, 1)
    # after the last case's section
    last = max(k for k, line in enumerate(lines) if re.match(r"case \d+\s*$", line))
    _, after = section_of(lines, int(lines[last].split()[1]))
    while after > 0 and not lines[after - 1].strip():
        after -= 1
    lines[after:after] = ["", section]
    MANIFEST.write_text("\n".join(lines).rstrip("\n") + "\n")


def main(argv):
    parser = argparse.ArgumentParser(description="Start a new case as a copy of one the game has.")
    parser.add_argument("case", type=int, help="the case to copy")
    parser.add_argument("--as", dest="new", type=int, help="the new case's number (the next one)")
    parser.add_argument("--tree", type=Path, default=ROOT, help="the source tree (default: this one)")
    args = parser.parse_args(argv)
    use_tree(args.tree.resolve())
    new = case_count() + 1
    try:
        if args.new is not None and args.new != new:
            raise Refused("the new case is case %d: the cards open in order" % new)
        names = renamings(args.case, new)
        series, name, card = copy_class(args.case, new, names)
        add_card(series, name, card)
        copy_manifest_section(args.case, new, names)
    except Refused as e:
        print("new_case: %s" % e, file=sys.stderr)
        return 1
    print("case %d made from case %d: cases/%s/%s.h and .cpp, its source in the series' CMakeLists.txt, its\n"
          "card in cases/catalogue.cpp and its section in assets/manifest.txt. Now write what it is over the\n"
          "copy, give it its rows in tools/content/cases.py (the generator names each table still without\n"
          "one), then:\n"
          "  /usr/bin/python3 tools/make_placeholders.py     # its pictures, and the rest again\n"
          "  bash tools/test.sh --quick" % (new, args.case, series, name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
