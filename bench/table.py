#!/usr/bin/env python3
"""The benchmark's table from its figures: measure | value | goal | met, then the goals missed."""
import sys
(ir_q, ir_t, st_q, st_t, t_r, t_t, t_i, t_e, t_s, w_red, w_pty, b_pty, vis, rss_q, rss_p,
 rss_t) = map(float, sys.argv[1:17])
idiom = sys.argv[17]
(ir_u, ir_tu, ir_fu, st_p, st_e, st_fr, st_fe, i_r, i_e, i_fr, i_fe) = map(float, sys.argv[18:29])
ir_p, ir_n = map(float, sys.argv[29:31])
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
row('instructions (callgrind), refusal run / /bin/true, LANG=C.UTF-8',
    f'{ir_u / ir_tu:.2f} ({ir_u:,.0f} / {ir_tu:,.0f} Ir)', '<= 1.2', 1.2, ir_u / ir_tu)
row('instructions (callgrind), refusal run / floor, LANG=C.UTF-8',
    f'{ir_u / ir_fu:.2f} ({ir_u:,.0f} / {ir_fu:,.0f} Ir)', '<= 1.05', 1.05, ir_u / ir_fu)
row('instructions (single-stepped), terminal refusal run / /bin/true',
    f'{st_p / st_t:.2f} ({st_p:,.0f} / {st_t:,.0f})', '<= 3', 3, st_p / st_t)
# What starting the shell costs the program, set against what it costs the floor, each above
# its own refusal run; the shell's own instructions are in both.
row('instructions (single-stepped), event run above refusal / floor\'s',
    f'{(st_e - st_q) / (st_fe - st_fr):.3f} (({st_e:,.0f} - {st_q:,.0f}) / '
    f'({st_fe:,.0f} - {st_fr:,.0f}))', '<= 1.03', 1.03, (st_e - st_q) / (st_fe - st_fr))
row('mean wall time interleaved, event run above refusal / floor\'s',
    f'{(i_e - i_r) / (i_fe - i_fr):.3f} (({ms(i_e)} - {ms(i_r)}) / ({ms(i_fe)} - {ms(i_fr)}))')
# A tenth of the 84 million instructions the preview cost when it wrote every date as the
# clock's text and read it back.
row('instructions (callgrind), quelb --next=1000 =31 true', f'{ir_p:,.0f} Ir', '<= 8,400,000',
    8.4e6, ir_p)
# A few milliseconds at most for the notes of the longest tail a word list is likely to meet.
row('instructions (callgrind), quelb --next=1 0 and 126 day words', f'{ir_n:,.0f} Ir',
    '<= 5,000,000', 5e6, ir_n)
row('mean wall time, refusal run / /bin/true',
    f'{t_r / t_t:.2f} ({ms(t_r)} / {ms(t_t)})', '<= 1.2', 1.2, t_r / t_t)
row('mean wall time, refusal run / shell idiom',
    f'{t_r / t_i:.2f} ({ms(t_r)} / {ms(t_i)})', '<= 0.4', 0.4, t_r / t_i)
# The event run starts a shell of its own: what it costs above the refusal run is set against
# hyperfine's own start of that shell, which has none of a program's start around it. The goal
# is the floor's row above.
row('mean wall time, (event run - refusal run) / sh -c true',
    f'{(t_e - t_r) / t_s:.2f} (({ms(t_e)} - {ms(t_r)}) / {ms(t_s)})')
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
