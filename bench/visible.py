#!/usr/bin/env python3
"""The bytes a terminal received, and the non-blank printable characters left of them once
the escape sequences are taken out."""
import re, sys
data = open(sys.argv[1], "rb").read()
text = re.sub(rb"\x1b(\[[0-9;?]*[ -/]*[@-~]|[()][0-9A-Za-z]|[78=>])", b"", data)
print(len(data), sum(1 for c in text if 0x21 <= c <= 0x7e))
