#!/usr/bin/env python3
"""Writes a staff list of odd rows, for comparing two builds of the batch: every field
drawn from values around the checks' edges (blanks, thousands separators, signs, long
decimals, lengths, Thai marks in and out of order, quotes, CRs), among ordinary rows.

  tools/odd_staff_list.py OUT.csv ROWS SEED PAIRS.txt

PAIRS.txt holds a grade and a pay on its ladder on each line (batch_lists_same.sh makes it)."""
import random, sys

rows = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
r = random.Random(seed)
consonants = [chr(c) for c in range(0x0E01, 0x0E2F)]
marks = [chr(c) for c in (0x0E31, 0x0E34, 0x0E35, 0x0E36, 0x0E37, 0x0E38, 0x0E39, 0x0E3A,
                          0x0E47, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E4D, 0x0E4E)]
vowels = [chr(c) for c in (0x0E30, 0x0E32, 0x0E33, 0x0E40, 0x0E41, 0x0E42, 0x0E43, 0x0E44, 0x0E45, 0x0E46)]
others = ['\u200b', '\u0e3f', '\u0e50', '\u0e59', '\u0e2f', 'é', '\u0e5b', '\\', '`', '"', "'", '=', '+', '-', '@', ' ', '\t', '0']

def thai_name():
    out = []
    for _ in range(r.randint(0, 30)):
        k = r.random()
        if k < 0.7: out.append(r.choice(consonants))
        elif k < 0.8: out.append(r.choice(marks))
        elif k < 0.93: out.append(r.choice(vowels))
        elif k < 0.96: out.append(' ')
        else: out.append(r.choice(others))
    return ''.join(out)

def name():
    k = r.random()
    if k < 0.3: return ''.join(r.choice(consonants) for _ in range(r.randint(2, 12))) + ' ' + ''.join(r.choice(consonants) + r.choice(['', '', '\u0e34', '\u0e48', '\u0e31\u0e49', '\u0e38\u0e48', '\u0e35\u0e48']) for _ in range(r.randint(2, 8)))
    if k < 0.6: return thai_name()
    if k < 0.75: return ''.join(r.choice('abcdefghij XYZ0123456789.-') for _ in range(r.randint(0, 40)))
    if k < 0.8: return '0'
    if k < 0.85: return '"' + thai_name().replace('"', '""') + ',x"'
    return r.choice(['', ' ', '=SUM(A1)', '+1', '-x', '@a', "'a", 'a\\b', 'a`b', 'ก' * 40, 'กิ' * 25, 'ก่ำ', 'กำ่', 'กีุ'])

def number(maxlen=12):
    k = r.random()
    if k < 0.35: return str(r.randint(0, 10 ** r.randint(1, maxlen)))
    if k < 0.55: return str(r.randint(0, 99999)) + '.' + ''.join(r.choice('0123456789') for _ in range(r.randint(0, 12)))
    if k < 0.6: return '-' + str(r.randint(0, 999))
    if k < 0.65: return ' ' + str(r.randint(0, 9999)) + r.choice(['', ' ', '\t'])
    if k < 0.72: return '"' + '{:,}'.format(r.randint(0, 10 ** 7)) + r.choice(['', '.5', '.25', '.123']) + '"'
    if k < 0.75: return r.choice(['"1,23"', '",123"', '"12,3456"', '"1,,234"', '" 1,234 "', '1.2.3', '.', '-', '--1', '0', '00', '0.00', '.5', '5.', '1e3', '0x10', ''])
    if k < 0.85: return ''
    return r.choice(['0', '1', '2', '3', '4', '5', '11', '12', '-1', '00'])

pairs = [l.split() for l in open(sys.argv[4])]
def odd(value, alternatives, p=0.06):
    return r.choice(alternatives) if r.random() < p else value

def amount(whole_digits):
    v = str(r.randint(0, 10 ** r.randint(1, whole_digits) - 1))
    k = r.random()
    if k < 0.3: v += '.' + ''.join(r.choice('0123456789') for _ in range(r.randint(1, 3)))
    elif k < 0.35: v += '.' + ''.join(r.choice('0123456789') for _ in range(r.randint(4, 9)))
    return v

def row():
    grade, pay = r.choice(pairs)
    g = int(grade)
    grade = odd(grade, ['0', '12', '-3', '', ' 5', '05', '1.0', 'x', ' 7 ', grade + ' '])
    pay = odd(pay, [number(9), ' ' + pay, pay + '.00', pay + '.5', '"' + pay[:-3] + ',' + pay[-3:] + '"', pay + '0', '0', ''])
    allowance = odd(amount(4) if g > 5 else r.choice(['', '', '0', ' ', '0.00']), [number(6), '', '0'])
    status = r.choice('123')
    spouse = odd(r.choice('12') if status == '2' else r.choice(['', '', '0']), [number(2), '3', '0', ''])
    dep = r.choice('0123') if status != '1' else r.choice(['', '0'])
    dependants = odd(dep, [number(3), '4', '', '0.5', '1.0', ' 2'])
    higher = (str(r.randint(0, int(dep))) if dep.isdigit() and dep != '0' else r.choice(['', '0'])) if status != '1' else ''
    higher = odd(higher, [number(3), '4', '', '3', '0.5'])
    f = [name(), grade, pay, allowance, odd(status, [number(2), '0', '4', '', ' 2']), spouse, dependants, higher,
         odd(amount(6), [number(10), '', '-5', '"12,345.67"']), odd(amount(6), [number(10), '', '-5', '"1,234"'])]
    if r.random() < 0.005: f = f[:r.randint(1, 9)]
    if r.random() < 0.003: f.append('x')
    line = ','.join(f)
    if r.random() < 0.005: line = line.replace(',', ',"', 1)
    end = r.choice(['\n'] * 40 + ['\r\n', '\r', '\n\n'])
    return line + end

with open(sys.argv[1], 'w', encoding='utf-8', newline='') as out:
    out.write('name,grade,pay,allowance,status,spouse,dependants,higher_rate,deduction_a,deduction_b\n')
    for _ in range(rows): out.write(row())
