#!/usr/bin/python3
"""A graphic-stream decoder that knows only the byte layout.

Usage: gs_decode.py FILE         prints one line per command (its four bytes,
                                 with data payloads, stream names, PNG ids and
                                 font names)
       gs_decode.py --json FILE  a JSON list of the commands with their fields

As a module: decode(data) answers one dict per command with its fields;
describe(record) gives the line the command line prints. Every command is
checked against its fixed size, data records against their payload and
padding, frames against their nesting; data must be inline (pointer 0).
"""

import json
import struct
import sys

SIZES = {b'BSTM': 112, b'ESTM': 8, b'BFRM': 32, b'EFRM': 8, b'FTOR': 20, b'ePNG': 56, b'dTXT': 24,
         b'lavO': 48, b'dVIN': 48, b'cVIN': 48, b'cRIN': 24, b'tnof': 52, b'\x2a\x2a\x2a\x2a': 28}
ELEMENT = {b'char': 1, b'flot': 4, b'8int': 1, b'8uin': 1, b'16in': 2, b'32in': 4}
FORMAT = {b'char': 'c', b'flot': 'f', b'8int': 'b', b'8uin': 'B', b'16in': 'h', b'32in': 'i'}
ALLOWED = {(b'char', b'text'), (b'char', b'RURL'), (b'char', b'#REM'), (b'char', b'META'),
           (b'flot', b'pnt2'), (b'flot', b'pnt3'), (b'16in', b'pnt2'), (b'16in', b'pnt3'),
           (b'8uin', b'_bgr'), (b'8uin', b'abgr')}
DATA = b'\x0d\x3e\x3e\x3e'


def decode(data):
    pos, depth, out = 0, 0, []
    while pos < len(data):
        cid, length = data[pos:pos + 4], struct.unpack_from('<i', data, pos + 4)[0]
        assert length >= 8 and length % 4 == 0 and pos + length <= len(data), (pos, cid, length)
        record = {'id': cid.decode('latin-1'), 'command': cid.decode('latin-1'), 'pos': pos, 'length': length}
        if cid == DATA:
            dtype, purpose, count, pointer = struct.unpack_from('<4s4sIQ', data, pos + 8)
            assert (dtype, purpose) in ALLOWED, (dtype, purpose)
            payload = count * ELEMENT[dtype]
            assert length == 28 + (payload + 3) // 4 * 4 and pointer == 0, (pos, length, payload)
            assert data[pos + 28 + payload:pos + length] == b'\x5f' * (length - 28 - payload)
            body = data[pos + 28:pos + 28 + payload]
            record.update(command='data', type=dtype.decode(), purpose=purpose.decode(), count=count,
                          value=body.decode() if dtype == b'char' else str(count))
            if dtype == b'char':
                record['text'] = body.decode()
            else:
                record['values'] = list(struct.unpack_from('<%d%s' % (count, FORMAT[dtype]), body))
        else:
            assert SIZES[cid] == length, (pos, cid, length)
        if cid in (b'dVIN', b'cVIN'):
            method, width, pattern, _, flags = struct.unpack_from('<4sfHHI', data, pos + 8)
            record.update(method=method[::-1].decode('latin-1'), width=width, pattern=pattern, flags=flags,
                          color=list(data[pos + 24:pos + 28]), size=list(struct.unpack_from('<ii', data, pos + 28)),
                          scale=list(struct.unpack_from('<fff', data, pos + 36)))
        if cid in (b'BSTM', b'BFRM'):
            depth += 1
            owner, x, y, w, h = struct.unpack_from('<q4i', data, pos + 8)
            record.update(owner=owner, rect=(x, y, w, h))
        if cid in (b'ESTM', b'EFRM'):
            depth -= 1
            assert depth >= 0, (pos, cid)
        if cid == b'BSTM':
            record['name'] = data[pos + 48:pos + 112].split(b'\0')[0].decode()
        if cid == b'ePNG':
            record['resid'] = struct.unpack_from('<i', data, pos + 8)[0]
            record['draw_rect'] = struct.unpack_from('<4i', data, pos + 12)
            record['clip_rect'] = struct.unpack_from('<4i', data, pos + 28)
            record['flags'] = struct.unpack_from('<I', data, pos + 52)[0]
        if cid == b'tnof':
            record['name'] = data[pos + 8:pos + 40].rstrip(b'\0').decode()
            size, r, g, b, a, flags = struct.unpack_from('<i4Bi', data, pos + 40)
            record.update(size=size, color=(r, g, b, a), flags=flags)
        if cid == b'dTXT':
            owner, h, v = struct.unpack_from('<q4s4s', data, pos + 8)
            record.update(owner=owner, halign=h.decode('latin-1'), valign=v.decode('latin-1'))
        out.append(record)
        pos += length
    assert pos == len(data) and depth == 0
    return out


def describe(record):
    cid = record['id']
    if cid == DATA.decode('latin-1'):
        return 'data:%s:%s' % (record['purpose'], record['value'])
    if cid == 'BSTM':
        return cid + ':' + record['name']
    if cid == 'ePNG':
        return cid + ':%d' % record['resid']
    if cid == 'tnof':
        return cid + ':' + record['name']
    return cid


def main(argv):
    as_json = argv[1] == '--json'
    with open(argv[-1], 'rb') as handle:
        records = decode(handle.read())
    print(json.dumps(records) if as_json else '\n'.join(describe(r) for r in records))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
