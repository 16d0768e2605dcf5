#!/usr/bin/python3
"""Decodes a graphic stream written inline, knowing only the byte layout.

Usage: gs_decode.py STREAM          one line per command (names, data summaries)
       gs_decode.py --json STREAM   a JSON list of the commands with their fields
Asserts that every command is well formed and that frames balance.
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


def decode(data):
    pos, depth, names, records = 0, 0, [], []
    while pos < len(data):
        cid, length = data[pos:pos + 4], struct.unpack_from('<i', data, pos + 4)[0]
        assert length >= 8 and length % 4 == 0 and pos + length <= len(data), (pos, cid, length)
        name = cid.decode('latin-1')
        record = {'command': name}
        if cid == b'\x0d\x3e\x3e\x3e':
            dtype, purpose, count, pointer = struct.unpack_from('<4s4sIQ', data, pos + 8)
            assert (dtype, purpose) in ALLOWED, (dtype, purpose)
            payload = count * ELEMENT[dtype]
            assert length == 28 + (payload + 3) // 4 * 4 and pointer == 0, (pos, length, payload)
            assert data[pos + 28 + payload:pos + length] == b'\x5f' * (length - 28 - payload)
            body = data[pos + 28:pos + 28 + payload]
            value = body.decode() if dtype == b'char' else str(count)
            name = 'data:%s:%s' % (purpose.decode(), value)
            record = {'command': 'data', 'type': dtype.decode(), 'purpose': purpose.decode(), 'count': count}
            if dtype != b'char':
                record['values'] = list(struct.unpack_from('<%d%s' % (count, FORMAT[dtype]), body))
            else:
                record['text'] = body.decode()
        else:
            assert SIZES[cid] == length, (pos, cid, length)
        if cid in (b'dVIN', b'cVIN'):
            method, width, pattern, _, flags = struct.unpack_from('<4sfHHI', data, pos + 8)
            colour = list(data[pos + 24:pos + 28])
            size = list(struct.unpack_from('<ii', data, pos + 28))
            scale = list(struct.unpack_from('<fff', data, pos + 36))
            record.update({'method': method[::-1].decode('latin-1'), 'width': width, 'pattern': pattern,
                           'flags': flags, 'color': colour, 'size': size, 'scale': scale})
        if cid in (b'BSTM', b'BFRM'):
            depth += 1
        if cid in (b'ESTM', b'EFRM'):
            depth -= 1
        if cid == b'BSTM':
            name += ':' + data[pos + 48:pos + 112].split(b'\0')[0].decode()
        if cid == b'ePNG':
            name += ':%d' % struct.unpack_from('<i', data, pos + 8)[0]
        if cid == b'tnof':
            name += ':' + data[pos + 8:pos + 40].rstrip(b'\0').decode()
        names.append(name)
        records.append(record)
        pos += length
    assert pos == len(data) and depth == 0
    return names, records


if __name__ == '__main__':
    as_json = sys.argv[1] == '--json'
    names, records = decode(open(sys.argv[-1], 'rb').read())
    print(json.dumps(records) if as_json else '\n'.join(names))
