#!/usr/bin/env python3
"""Writes every picture of the game into assets/pictures/ (SVG, rendered by the game at load).

    python3 tools/art/make_pictures.py

The pictures are committed, so building the game needs none of this. Lettering is turned into
paths from the fonts of the machine (Comfortaa Bold, else Liberation Sans Bold), so the
pictures need no font at run time.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import board  # noqa: E402
import lettering  # noqa: E402
import scenery  # noqa: E402
import ui  # noqa: E402


def main():
    out = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "pictures"))
    made = []
    for module in (board, ui, scenery, lettering):
        made += module.build(out)
    for name in sorted(made):
        print("assets/pictures/" + name)


if __name__ == "__main__":
    main()
