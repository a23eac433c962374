#!/usr/bin/env python3
"""The self instructions of a callgrind profile by object file, the four largest: by_object.py FILE.
The profile may hold one position a cost line (the line) or more (--dump-instr=yes adds the
instruction's address)."""
import collections, re, sys
cost, names, ob, call, positions = collections.Counter(), {}, None, False, 1
def name(v):
    m = re.match(r'\((\d+)\)\s*(.*)', v)
    if not m:
        return v
    if m.group(2):
        names[m.group(1)] = m.group(2)
    return names.get(m.group(1), '?')
for line in open(sys.argv[1]):
    if line.startswith('positions:'):
        positions = len(line.split()) - 1
    elif line.startswith('ob='):
        ob = name(line[3:].strip())
    elif line.startswith('cob='):
        name(line[4:].strip())
    elif line.startswith('calls='):
        call = True  # the next cost line is the callee's inclusive cost
    elif line[:1].isdigit() or line[:1] in '+-*':
        if call:
            call = False
        else:
            parts = line.split()
            if len(parts) > positions:
                cost[ob] += int(parts[positions])
print(', '.join(f'{ob.rsplit("/", 1)[-1]} {n:,}' for ob, n in cost.most_common(4)))
