#!/usr/bin/env python3
"""The self instructions of a callgrind profile by object file, the four largest: by_object.py FILE."""
import collections, re, sys
cost, names, ob, call = collections.Counter(), {}, None, False
def name(v):
    m = re.match(r'\((\d+)\)\s*(.*)', v)
    if not m:
        return v
    if m.group(2):
        names[m.group(1)] = m.group(2)
    return names.get(m.group(1), '?')
for line in open(sys.argv[1]):
    if line.startswith('ob='):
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
            if len(parts) > 1:
                cost[ob] += int(parts[1])
print(', '.join(f'{ob.rsplit("/", 1)[-1]} {n:,}' for ob, n in cost.most_common(4)))
