#!/usr/bin/env python3
"""The benchmark's table from its figures: measure | value | goal | met, then the goals missed."""
import sys
(ir_q, ir_t, st_q, st_t, t_r, t_t, t_i, t_e, t_s, w_red, w_pty, b_pty, vis, rss_q, rss_p,
 rss_t) = map(float, sys.argv[1:17])
idiom = sys.argv[17]
ms = lambda s: f'{s * 1000:.3f} ms'
rows, misses = [], []
def row(measure, value, goal=None, limit=None, ratio=None):
    met = '-'
    if limit is not None:
        met = 'yes' if ratio <= limit else 'NO'
        if ratio > limit:
            misses.append(f'{measure}: {ratio:.2f} against at most {limit}, '
                          f'{ratio - limit:.2f} over ({(ratio / limit - 1) * 100:.0f}% above the goal)')
    rows.append((measure, value, goal or '-', met))
row('instructions (callgrind), refusal run / /bin/true',
    f'{ir_q / ir_t:.2f} ({ir_q:,.0f} / {ir_t:,.0f} Ir)', '<= 1.2', 1.2, ir_q / ir_t)
row('instructions (single-stepped, no callgrind start-up), refusal run / /bin/true',
    f'{st_q / st_t:.2f} ({st_q:,.0f} / {st_t:,.0f})')
row('mean wall time, refusal run / /bin/true',
    f'{t_r / t_t:.2f} ({ms(t_r)} / {ms(t_t)})', '<= 1.2', 1.2, t_r / t_t)
row('mean wall time, refusal run / shell idiom',
    f'{t_r / t_i:.2f} ({ms(t_r)} / {ms(t_i)})', '<= 0.4', 0.4, t_r / t_i)
# The event run starts a shell of its own: what it costs above the refusal run is set against
# one start of that shell.
row('mean wall time, (event run - refusal run) / sh -c true',
    f'{(t_e - t_r) / t_s:.2f} (({ms(t_e)} - {ms(t_r)}) / {ms(t_s)})', '<= 1.3', 1.3,
    (t_e - t_r) / t_s)
row('write calls, refusal run, redirected', f'{w_red:.0f}')
row('write calls, refusal run, terminal', f'{w_pty:.0f}')
row('terminal bytes / visible characters',
    f'{b_pty / vis:.2f} ({b_pty:.0f} / {vis:.0f})', '<= 1.6', 1.6, b_pty / vis)
row('peak memory (max RSS), refusal run, redirected', f'{rss_q:.0f} KiB')
row('peak memory (max RSS), refusal run, terminal', f'{rss_p:.0f} KiB')
row('peak memory (max RSS), /bin/true (reference)', f'{rss_t:.0f} KiB')
head = ('measure', 'value', 'goal', 'met')
widths = [max(len(r[i]) for r in rows + [head]) for i in range(4)]
line = lambda r: '| ' + ' | '.join(c.ljust(w) for c, w in zip(r, widths)) + ' |'
print(line(head))
print('|' + '|'.join('-' * (w + 2) for w in widths) + '|')
for r in rows:
    print(line(r))
print()
print(f'shell idiom: sh -c \'{idiom}\'')
if misses:
    print('goals not met:')
    for m in misses:
        print('  ' + m)
else:
    print('all goals met')
