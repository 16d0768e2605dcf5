#!/usr/bin/python3
"""WebSocket peers for the client tests, on 127.0.0.1.

websocket_peer.py MODE [PORT] prints the port it listens on, then serves
until it is killed. Modes: echo and fendor use python3-websockets; the
others are raw asyncio servers that misbehave on purpose.
"""
import asyncio
import base64
import hashlib
import json
import os
import sys

GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


def accept_for(key):
    return base64.b64encode(hashlib.sha1((key + GUID).encode()).digest()).decode()


async def echo(ws, path=None):
    async for message in ws:
        if message == "iter":
            await ws.send(["frag-", "ment", "ed"])
        elif message == "ping":
            waiter = await ws.ping(b"ab")
            await asyncio.wait_for(waiter, 5)
            await ws.send("pong-ok")
        elif message == "close":
            await ws.close()
        elif message == "path":
            await ws.send(ws.path)
        else:
            await ws.send(message)


async def fendor(ws, path=None):
    async for message in ws:
        try:
            request = json.loads(message)
        except ValueError:
            await ws.send(json.dumps({"error_code": -1}))
            continue
        reply = {"error_code": 0, "request_id": request.get("request_id", "")}
        if request.get("action") == "jedis.get" and request.get("args") == ["tl:vsk:html_supported"]:
            reply["results"] = ["YES"]
        else:
            reply["results"] = [json.dumps(request, sort_keys=True, separators=(",", ":"))]
        await ws.send(json.dumps(reply))


async def htmlsupport(ws, answer):
    """The service's answer to the GUI's question: "yes", "no", "error"
    (error_code 5), "wrongid" (another request's id) or "never". Each request
    is appended to the file TOLVA_TEST_HTML_LOG names, when set. The GUI
    drops the connection without a close frame, which ends the handler."""
    import websockets
    try:
        await htmlsupport_serve(ws, answer)
    except websockets.ConnectionClosed:
        pass


async def htmlsupport_serve(ws, answer):
    log = os.environ.get("TOLVA_TEST_HTML_LOG")
    async for message in ws:
        if log:
            with open(log, "a") as f:
                f.write(message + "\n")
        if answer == "never":
            continue
        request = json.loads(message)
        reply = {"error_code": 5 if answer == "error" else 0,
                 "request_id": request.get("request_id", "") + ("x" if answer == "wrongid" else ""),
                 "results": ["NO" if answer == "no" else "YES"]}
        await ws.send(json.dumps(reply))


async def scanstub(ws, path=None):
    """A folder-scanning service. TOLVA_TEST_SCAN_STUB names a JSON file:
    {"log": file that gets each request, one a line,
     "plugins": {folder: [path, ...]}, "form": "text" or "array",
     "fail": folder whose plug-in list fails, "silent": folder never answered}"""
    import websockets
    with open(os.environ["TOLVA_TEST_SCAN_STUB"]) as f:
        setup = json.load(f)
    try:
        await scanstub_serve(ws, setup)
    except websockets.ConnectionClosed:
        pass


async def scanstub_serve(ws, setup):
    async for message in ws:
        with open(setup["log"], "a") as log:
            log.write(message + "\n")
        request = json.loads(message)
        # "args" is the array of positional arguments: the folder is its first.
        args = request.get("args")
        folder = request.get("folder", args[0] if isinstance(args, list) and args else None)
        if folder == setup.get("silent"):
            continue
        reply = {"error_code": 0, "request_id": request.get("request_id", "")}
        if request.get("action") == "scanner.plugin.list":
            if folder == setup.get("fail"):
                reply["error_code"] = -11010
            paths = setup.get("plugins", {}).get(folder, [])
            reply["results"] = [[p, 1] for p in paths] if setup.get("form") == "array" else paths
        await ws.send(json.dumps(reply))


async def read_head(reader):
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = await reader.read(1)
        if not chunk:
            return None
        head += chunk
    key = ""
    for line in head.decode("latin-1").split("\r\n"):
        if line.lower().startswith("sec-websocket-key:"):
            key = line.split(":", 1)[1].strip()
    read_head.last = head
    return key


async def log_close_code(reader):
    """Reads the client's next frame; a close frame's code goes to the log."""
    try:
        head = await asyncio.wait_for(reader.readexactly(2), 10)
        length = head[1] & 0x7F
        key4 = await reader.readexactly(4) if head[1] & 0x80 else b"\0\0\0\0"
        payload = bytes(c ^ key4[i % 4] for i, c in enumerate(await reader.readexactly(length)))
        code = int.from_bytes(payload[:2], "big") if head[0] & 0x0F == 8 and length >= 2 else 0
    except (asyncio.TimeoutError, asyncio.IncompleteReadError):
        code = -1
    with open(os.environ["TOLVA_TEST_PEER_LOG"], "w") as f:
        f.write(str(code))


def upgrade(key):
    return ("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: %s\r\n\r\n" % accept_for(key)).encode()


async def raw(mode, reader, writer):
    key = await read_head(reader)
    if key is None:
        writer.close()
        return
    if mode == "badaccept":
        writer.write(("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: %s\r\n\r\n" % accept_for(key + "x")).encode())
    elif mode == "noupgrade":
        writer.write(("HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: %s\r\n\r\n" % accept_for(key)).encode())
    elif mode == "forbidden":
        writer.write(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
    elif mode == "longstatus":
        writer.write(b"HTTP/1.1 101 " + b"x" * 300 + b"\r\n\r\n")
    elif mode == "manyheaders":
        writer.write(b"HTTP/1.1 101 Switching Protocols\r\n" + b"X-A: b\r\n" * 150 + b"\r\n")
    elif mode == "silent":
        await asyncio.sleep(60)
    else:
        writer.write(upgrade(key))
        # A text frame right behind the head: it must stay for the frame reader.
        if mode == "dribble":
            await writer.drain()
            for b in b"\x81\x05hello":
                writer.write(bytes([b]))
                await writer.drain()
                await asyncio.sleep(0.02)
        elif mode == "segments":
            writer.write(b"\x81\x0a")
            await writer.drain()
            await asyncio.sleep(0.05)
            writer.write(b"01234")
            await writer.drain()
            await asyncio.sleep(0.05)
            writer.write(b"56789")
        elif mode == "request":
            # The request head as the client sent it, as one text frame.
            head = read_head.last
            writer.write(b"\x81\x7e" + len(head).to_bytes(2, "big") + head)
        elif mode == "opcode3":
            writer.write(b"\x83\x00")
        elif mode == "huge":
            writer.write(b"\x82\x7f\x80\x00\x00\x00\x00\x00\x00\x00" + b"x" * 100)
        elif mode == "toobig":
            writer.write(b"\x82\x7f" + (16 * 1024 * 1024 + 1).to_bytes(8, "big") + b"x" * 100)
        elif mode == "afterhead":
            writer.write(b"\x81\x02hi")
        elif mode in ("masked", "longping", "badutf8"):
            # Frames no server may send; the client's close code goes to the log.
            if mode == "masked":
                key4 = b"\x01\x02\x03\x04"
                writer.write(b"\x81\x82" + key4 + bytes(c ^ key4[i % 4] for i, c in enumerate(b"hi")))
            elif mode == "longping":
                writer.write(b"\x89\x7e\x00\x7e" + b"p" * 126)
            else:
                writer.write(b"\x81\x02\xc3\x28")
            await writer.drain()
            await log_close_code(reader)
        elif mode == "pingflood":
            # Pings the client must answer, and nothing of its answers is read.
            writer.write(b"\x89\x00" * 100000 + b"\x81\x04done")
        elif mode == "deaf":
            pass
        elif mode == "pingpong":
            writer.write(b"\x89\x02ab\x8a\x00")
            await writer.drain()
            frame = await reader.readexactly(8)
            masked = frame[1] & 0x80
            key4 = frame[2:6]
            payload = bytes(frame[6 + i] ^ key4[i % 4] for i in range(2))
            writer.write(b"\x81\x06" + (b"pong" if frame[0] == 0x8A and masked else b"nope")
                         + payload)
    try:
        await writer.drain()
        await asyncio.sleep(30)
    except Exception:
        pass
    writer.close()


async def main():
    mode = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    if mode.startswith("html_"):
        import websockets
        answer = mode[len("html_"):]
        server = await websockets.serve(lambda ws, path=None: htmlsupport(ws, answer), "127.0.0.1", port)
    elif mode in ("echo", "fendor", "scanstub"):
        import websockets
        handler = {"echo": echo, "fendor": fendor, "scanstub": scanstub}[mode]
        server = await websockets.serve(handler, "127.0.0.1", port, max_size=2 ** 21)
    else:
        server = await asyncio.start_server(lambda r, w: raw(mode, r, w), "127.0.0.1", port)
    print(server.sockets[0].getsockname()[1], flush=True)
    pid_file = os.environ.get("TOLVA_TEST_PEER_PID_FILE")
    if pid_file:
        with open(pid_file, "w") as f:
            f.write(str(os.getpid()))
    await asyncio.Future()


if __name__ == "__main__":
    asyncio.run(main())
