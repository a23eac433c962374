#!/usr/bin/env python3
"""Runs a command on a new 80x25 pseudo-terminal and writes what the terminal received to a
file: ptyrun.py [-r] OUT COMMAND... With -r the terminal keeps "\n" as the program wrote it
(no CR added by the line discipline), so the file holds exactly the bytes the program sent."""
import fcntl, os, pty, select, struct, sys, termios
raw = sys.argv[1] == '-r'
args = sys.argv[2:] if raw else sys.argv[1:]
out, cmd = args[0], args[1:]
pid, fd = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 0, 0))
    if raw:
        attrs = termios.tcgetattr(0)
        attrs[1] &= ~termios.ONLCR
        termios.tcsetattr(0, termios.TCSANOW, attrs)
    os.execvp(cmd[0], cmd)
data = b''
while True:
    try:
        ready, _, _ = select.select([fd], [], [], 20)
        chunk = os.read(fd, 65536) if ready else b''
    except OSError:
        chunk = b''
    if not chunk:
        break
    data += chunk
_, status = os.waitpid(pid, 0)
with open(out, 'wb') as f:
    f.write(data)
sys.exit(os.waitstatus_to_exitcode(status))
