#!/usr/bin/env python3
"""Include knots: strongly connected components of the include graph.

A unit is a header and its source file together (game/flow/GameManager.h and
GameManager.cpp are one unit), so a knot is a set of units that all reach each
other through their includes. Prints the knots, biggest first.

    tools/includes/knots.py [ROOT] [--top N] [--repo DIR]

ROOT is the folder whose units are graphed (game by default); includes that
point outside it are ignored.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc")


def units(repo, root):
    """Map unit name (path without extension, from the repo) to its files."""
    found = {}
    for folder, _, names in os.walk(os.path.join(repo, root)):
        for name in names:
            if name.endswith(SOURCE_EXT):
                path = os.path.relpath(os.path.join(folder, name), repo)
                found.setdefault(os.path.splitext(path)[0], []).append(path)
    return found


def graph(repo, found):
    edges = {u: set() for u in found}
    for unit, files in found.items():
        for path in files:
            with open(os.path.join(repo, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                target = os.path.splitext(os.path.normpath(inc))[0]
                if target in edges and target != unit:
                    edges[unit].add(target)
    return edges


def knots(edges):
    """Tarjan's algorithm, iterative so deep graphs do not hit the recursion limit."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    comp.append(top)
                    if top == node:
                        break
                out.append(sorted(comp))
    return sorted(out, key=lambda c: (-len(c), c))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default="game")
    parser.add_argument("--repo", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--top", type=int, default=3, help="knots to list in full")
    args = parser.parse_args()
    repo = os.path.abspath(args.repo)
    edges = graph(repo, units(repo, args.root))
    comps = [c for c in knots(edges) if len(c) > 1]
    print(f"{len(edges)} units under {args.root}/, {len(comps)} knot(s) of more than one unit")
    for n, comp in enumerate(comps):
        print(f"knot {n + 1}: {len(comp)} units")
        if n < args.top:
            for unit in comp:
                print(f"  {unit}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
