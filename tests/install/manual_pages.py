#!/usr/bin/env python3
"""Checks a manual page against its program: man formats it without a
warning, lexgrog reads its NAME line, and the long options its OPTIONS section
lists are exactly those the program's --help names.

    manual_pages.py PAGE PROGRAM
"""
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z-]*")


def page_options(page_text):
    """The long options tagged (.TP) in the OPTIONS section."""
    options = set()
    in_options = tagged = False
    for line in page_text.splitlines():
        if line.startswith(".SH"):
            in_options = line.split(None, 1)[1:] == ["OPTIONS"]
            continue
        if not in_options:
            continue
        if tagged:
            options |= set(OPTION.findall(line.replace("\\-", "-")))
        tagged = line.strip() == ".TP"
    return options


def main():
    page, program = sys.argv[1:3]
    failures = []
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    shown = subprocess.run(["man", "--warnings", "-l", "-Tutf8", page], env=env,
                           capture_output=True, text=True)
    if shown.returncode != 0 or shown.stderr:
        failures.append(f"man --warnings: status {shown.returncode}\n{shown.stderr}")
    grog = subprocess.run(["lexgrog", page], capture_output=True, text=True)
    if grog.returncode != 0:
        failures.append(f"lexgrog finds no NAME line: {grog.stdout}{grog.stderr}")
    helped = subprocess.run([program, "--help"], capture_output=True, text=True,
                            stdin=subprocess.DEVNULL)
    if helped.returncode != 0:
        failures.append(f"{program} --help: status {helped.returncode}")
    in_help = set(OPTION.findall(helped.stdout))
    with open(page, encoding="utf-8") as f:
        in_page = page_options(f.read())
    if not in_page:
        failures.append("the page's OPTIONS section tags no option")
    for option in sorted(in_help - in_page):
        failures.append(f"{option}: in --help, not in the page's OPTIONS")
    for option in sorted(in_page - in_help):
        failures.append(f"{option}: in the page's OPTIONS, not in --help")
    for failure in failures:
        print(f"{os.path.basename(page)}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
