# A second evaluator of app-site compute expressions, written from the rules apart from the kit's
# code: names replaced in one pass by their numbers written out in full, a character check, then
# exact arithmetic on fractions rounded once to a float. It also makes the random cases: run with
# a count and a seed, it prints one JSON line per case with its expression, fields and result
# (null when the expression must fail).
import json
import random
import re
import sys
from decimal import Decimal
from fractions import Fraction

NAME = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
ALLOWED = re.compile(r'[0-9 \t\n\r\f\v+\-*/().]+')
MAX_DEPTH = 64


class Failed(Exception):
    pass


def written(number):
    text = format(Decimal(repr(float(number))), 'f')
    return text if '.' in text else text + '.0'


def substitute(expr, fields):
    out, at = [], 0
    for match in NAME.finditer(expr):
        if not isinstance(fields, dict) or not fields:
            raise Failed()
        value = fields.get(match.group(0))
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise Failed()
        out.append(expr[at:match.start()])
        out.append(written(value))
        at = match.end()
    out.append(expr[at:])
    return ''.join(out)


class Reader:
    def __init__(self, text):
        self.text, self.at, self.depth = text, 0, 0

    def blanks(self):
        while self.at < len(self.text) and self.text[self.at] in ' \t\n\r\f\v':
            self.at += 1

    def take(self, c):
        self.blanks()
        if self.text.startswith(c, self.at):
            self.at += 1
            return True
        return False

    def deeper(self):
        self.depth += 1
        if self.depth > MAX_DEPTH:
            raise Failed()

    def sum(self):
        value = self.product()
        while True:
            if self.take('+'):
                value += self.product()
            elif self.take('-'):
                value -= self.product()
            else:
                return value

    def product(self):
        value = self.factor()
        while True:
            if self.take('*'):
                value *= self.factor()
            elif self.take('/'):
                divisor = self.factor()
                if divisor == 0:
                    raise Failed()
                value /= divisor
            else:
                return value

    def factor(self):
        for sign in '-+(':
            if self.take(sign):
                self.deeper()
                if sign == '(':
                    value = self.sum()
                    if not self.take(')'):
                        raise Failed()
                else:
                    value = self.factor()
                    value = -value if sign == '-' else value
                self.depth -= 1
                return value
        self.blanks()
        start = self.at
        while self.at < len(self.text) and self.text[self.at] in '0123456789.':
            self.at += 1
        number = self.text[start:self.at]
        if number.count('.') > 1 or not any(c.isdigit() for c in number):
            raise Failed()
        return Fraction(Decimal(number))


def evaluate(expr, fields):
    try:
        if len(expr.encode('utf-8')) > 4096:
            raise Failed()
        text = substitute(expr, fields)
        if not ALLOWED.fullmatch(text):
            raise Failed()
        text = text.replace('/', ' / ').replace('*', ' * ')
        reader = Reader(text)
        value = reader.sum()
        reader.blanks()
        if reader.at != len(text):
            raise Failed()
        return float(value)
    except (Failed, OverflowError):
        return None


def random_case(rng):
    names = ['a', 'ab', 'height', 'height2', 'e', 'x_1']
    fields = {}
    for name in names:
        roll = rng.random()
        if roll < 0.75:
            fields[name] = rng.choice([rng.randint(-50, 50), round(rng.uniform(-1000, 1000), rng.randint(0, 6)),
                                       rng.uniform(-1e-3, 1e-3), rng.choice([0.1, 0.2, 0.3, 1e16, 2.5e-5, -0.0])])
        elif roll < 0.8:
            fields[name] = str(rng.randint(0, 9))
    def atom():
        roll = rng.random()
        if roll < 0.35:
            return rng.choice(names)
        if roll < 0.7:
            return str(rng.randint(0, 999))
        if roll < 0.9:
            return '%d.%d' % (rng.randint(0, 99), rng.randint(0, 999))
        return rng.choice(['0', '.5', '5.', '1.2.3', '0.0'])
    def expr(depth):
        if depth > 3 or rng.random() < 0.3:
            item = atom()
        elif rng.random() < 0.25:
            item = '(' + expr(depth + 1) + ')'
        else:
            item = expr(depth + 1) + rng.choice([' + ', ' - ', ' * ', ' / ', '*', '/', '-', '+']) + expr(depth + 1)
        if rng.random() < 0.08:
            item = rng.choice(['-', '+', '- ']) + item
        return item
    text = expr(0)
    roll = rng.random()
    if roll < 0.03:
        text = text.replace(' ', rng.choice(['  ', '\t', '']), 1)
    elif roll < 0.05:
        text += rng.choice(['*', '(', ')', '**2', ' 2', '%', '\u0663'])
    elif roll < 0.06:
        text = '(' * rng.choice([63, 64, 65]) + text + ')' * rng.choice([63, 64, 65])
    return {'expr': text, 'fields': fields}


if __name__ == '__main__':
    count, seed = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    for _ in range(count):
        case = random_case(rng)
        case['result'] = evaluate(case['expr'], case['fields'])
        print(json.dumps(case))
