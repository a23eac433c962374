#!/usr/bin/env python3
"""The median wall times in milliseconds, named."""
import sys
print(", ".join(f"{n} {float(v) * 1000:.3f}" for n, v in zip(
    ["refusal run", "/bin/true", "shell idiom", "event run", "sh -c true"], sys.argv[1:])))
