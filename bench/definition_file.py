#!/usr/bin/env python3
"""Writes a definition file of N definitions (default 400,000) to standard output, as KEYPILOT
writes them: four lines each, a random key among 56, one of the wizard's sixteen conditions, one
to eight key words between >>shift and <<shift, the same keys after RELEASE."""
import random
import sys

count = int(sys.argv[1]) if len(sys.argv) > 1 else 400000
random.seed(1)
keys = ['f%d' % n for n in range(1, 13)] + ['esc', '-k', '+k', '7k', 'up', 'down', 'enter', 'tab']
keys += list('abcdefghijklmnopqrstuvwxyz0123456789')
conditions = [' [::Shift User Ctrl Alt]', ' [Shift::Ctrl User Alt]', ' [Ctrl::Alt User Shift]',
              ' [Alt::shift User Ctrl]', ' [Capslock]', ' [Numlock]', ' [Scrllock]',
              ' [User::Shift Ctrl Alt]', ' [Userlock]', ' [Shift Ctrl::Alt User]',
              ' [Shift Alt::Ctrl User]', ' [Shift Alt Control::User]', ' [Ctrl Alt::Shift User]',
              ' [Shift User::Ctrl Alt]', ' [Shift Alt User::Ctrl]', ' [Shift Ctrl User::Alt]']
words = list('ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890') + ['space', 'F1', '7k', 'enter', 'tab']
out = sys.stdout.buffer
for _ in range(count):
    macro = ' '.join(random.choice(words) for _ in range(random.randint(1, 8)))
    out.write(('ON %s%s\r\nPRESS >>shift %s <<shift\r\nRELEASE %s\r\nDONE\r\n'
               % (random.choice(keys), random.choice(conditions), macro, macro)).encode())
out.write(b'ENDMACROS\r\n')
