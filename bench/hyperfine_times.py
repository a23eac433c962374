#!/usr/bin/env python3
"""The mean and then the median time of every command in a hyperfine JSON export."""
import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(*[x["mean"] for x in r], *[x["median"] for x in r])
